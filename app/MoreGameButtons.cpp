/*
 * Connects a layout's product buttons, found by their numbered ids, to the click event and the
 * store link.
 */
#include "app/MoreGameButtons.h"

#include "app/MoreGameProducts.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "services/Stats.h"

void wireMoreGameButtons(engine::Node* content, const std::string& campaign) {
    // Covers kinds 0 to 6; kind 7 is in the product table but gets no button here.
    for (int kind = 0; kind < 7; ++kind) {
        auto* button = zorvan::findChildById<zorvan::FlatButton>(content, "btn_product_" + std::to_string(kind));
        if (!button)
            continue;
        const auto product = static_cast<kMoreGameProductType>(kind);
        // The campaign is copied because the click comes long after the caller's string may be
        // gone.
        button->setCallBack([product, campaign] {
            if (const Product* row = findMoreGameProduct(product))
                Stats::onEvent("More_game_click_" + row->word);
            fenwa::openLink(getMoreGameProductUrl(product, campaign));
        });
    }
}
