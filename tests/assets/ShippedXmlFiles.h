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
inline const std::vector<ShippedFile> kShippedFiles = {};

}  // namespace xml_lint
