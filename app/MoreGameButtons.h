#pragma once

#include <string>

namespace engine {
class Node;
}

/// Wires the cross-promotion buttons "btn_product_0" to "btn_product_6" of a layout: a click sends
/// "More_game_click_<word>" and opens the product's store page with the referral campaign. Buttons the layout
/// lacks are skipped. Shared by the more-games dialog and the about page.
void wireMoreGameButtons(engine::Node* content, const std::string& campaign);
