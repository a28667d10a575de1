#pragma once

#include "tests/assets/XmlLint.h"

#include <vector>

namespace xml_lint {

// One row per XML file shipped under assets/: the ids its code looks up, the parameters its code passes
// and the callback names its code supplies. The issue that ships a file adds its row here, one row per
// file, kept in path order; a file without a row, or a row without a file, fails the lint.
//
//   {.path = "layout/game/game_scene.xml", .ids = {"content", "frame"}, .params = {"ad_bg_height"}},
//   {.path = "anim/fall_cell.xml", .params = {"delay"}, .callbacks = {"finish"}},
//   {.path = "trans/fade_in.xml"},
inline const std::vector<ShippedFile> kShippedFiles = {
    {.path = "anim/common_rotate.xml"},
    {.path = "anim/level_up_animation.xml", .ids = {"light", "coins", "btn_bonus", "btn_claim"}, .callbacks = {"beat"}},
    {.path = "layout/common/gift_popup.xml", .ids = {"btn_claim"}},
    {.path = "layout/game/coincollect_dialog.xml", .ids = {"coin", "title", "btn_close"}, .params = {"coin"}},
    {.path = "layout/level/level_up_animation.xml",
     .ids = {"btn_bonus", "btn_claim", "light", "coins"},
     .params = {"coin"}},
    {.path = "layout/shop/shop_dialog.xml", .ids = {"btn_back"}},
    {.path = "layout/shop/shop_free_item.xml", .ids = {"label_coin", "btn_buy"}},
};

}  // namespace xml_lint
