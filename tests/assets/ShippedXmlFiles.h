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
    {.path = "anim/block_score.xml"},
    {.path = "anim/cat_kill_cell.xml", .params = {"delay"}, .callbacks = {"plist"}},
    {.path = "anim/combo_score.xml", .params = {"delay", "scale"}},
    {.path = "anim/common_rotate.xml"},
    {.path = "anim/continue_dialog_enter.xml",
     .ids = {"panel", "btn_ad", "btn_close", "btn_coin"},
     .params = {"delay", "bgOpacity", "delay_ad1", "delay_ad2", "delay_coin"},
     .callbacks = {"coin_show"}},
    {.path = "anim/done_dialog_anim.xml",
     .ids = {"title", "label_score", "btn_new", "btn_rank"},
     .params = {"title_scale"},
     .callbacks = {"spine", "particle", "progress", "finish"}},
    {.path = "anim/fall_cell.xml",
     .params = {"delay", "duration", "angle", "c1", "c2", "end"},
     .callbacks = {"finish"}},
    {.path = "anim/game_record.xml"},
    {.path = "anim/generate_cell.xml",
     .ids = {"light", "flash"},
     .params = {"scale1", "scale2", "scale3"},
     .callbacks = {"particle", "finish"}},
    {.path = "anim/level_up_animation.xml", .ids = {"light", "coins", "btn_bonus", "btn_claim"}, .callbacks = {"beat"}},
    {.path = "anim/shape_drop_down.xml", .params = {"pos", "scale", "duration"}, .callbacks = {"finish"}},
    {.path = "fenwa/layout/loading_layer.xml", .ids = {"label_desc"}},
    {.path = "layout/account/login_guide_dialog.xml",
     .ids = {"text", "btn_close", "btn_sign_fb", "btn_sign_apple", "btn_sign_google"},
     .params = {"height"}},
    {.path = "layout/common/follow_us_dialog.xml", .ids = {"btn_close", "btn_like", "reward"}},
    {.path = "layout/common/gift_popup.xml", .ids = {"btn_claim"}},
    {.path = "layout/common/pause.xml", .ids = {"btn_play"}},
    {.path = "layout/game/coincollect_dialog.xml", .ids = {"coin", "title", "btn_close"}, .params = {"coin"}},
    {.path = "layout/game/continue_dialog.xml",
     .ids = {"panel", "btn_close", "btn_coin", "btn_ad", "bg_shape"},
     .params = {"price"}},
    {.path = "layout/game/done_dialog.xml",
     .ids = {"title", "spine", "btn_new", "btn_rank"},
     .params = {"spine", "title"}},
    {.path = "layout/game/more_rotate_dialog.xml", .ids = {"btn_close", "btn_ad", "btn_coin"}},
    {.path = "layout/game/spin_dialog.xml",
     .ids = {"turntable", "items_container", "flash_container", "btn_ad", "btn_coin", "btn_close", "num_bg"}},
    {.path = "layout/home/turntable_dialog.xml",
     .ids = {"turntable", "items_container", "flash_container", "btn_ad", "btn_coin", "btn_close"},
     .params = {"coin"}},
    {.path = "layout/level/level_up_animation.xml",
     .ids = {"btn_bonus", "btn_claim", "light", "coins"},
     .params = {"coin"}},
    {.path = "layout/rate/rate_comment.xml",
     .ids = {"star_1", "star_2", "star_3", "star_4", "star_5", "btn_close", "btn_submit", "title", "desc", "editbox"}},
    {.path = "layout/rate/rate_greet.xml", .ids = {"star_1", "star_2", "star_3", "star_4", "star_5", "btn_close"}},
    {.path = "layout/rate/rate_thank.xml", .ids = {"btn_ok"}},
    {.path = "layout/shop/shop_dialog.xml", .ids = {"btn_back"}},
    {.path = "layout/shop/shop_free_item.xml", .ids = {"label_coin", "btn_buy"}},
    {.path = "layout/task/daily_task_cell.xml",
     .ids = {"amount", "btn_claim", "btn_skip", "btn_go", "ic_confirm", "board_light", "progress", "label_progress"},
     .params = {"icon", "amount", "task_bg", "desc", "percent", "label_progress"}},
    {.path = "layout/task/daily_task_dialog.xml",
     .ids = {"time", "watch_spine", "btn_close", "list_tasks", "title", "ic_ranking"}},
    {.path = "layout/task/daily_task_gift.xml", .ids = {"gift", "title", "btn_claim", "btn_ad"}},
    {.path = "trans/fade_in.xml"},
    {.path = "trans/home_game.xml"},
    {.path = "trans/home_to_classic.xml"},
    {.path = "trans/splash_to_game.xml"},
};

}  // namespace xml_lint
