#pragma once

#include "framework/ui/documents/ActionDocuments.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {
class Node;
}

namespace zorvan {

/// Runs the action document "name" + ".xml" as runActionWithXml does, from a reading of the file kept for
/// the process: effects started by the hundred in one frame (a board's cells falling) read and parse their
/// file once instead of once per node. `params` is an object of texts; each run fills them into the kept
/// reading, so a value is used as it is (a "${...}" inside a value is not expanded again). Parameters that
/// are not all texts take runActionWithXml's path. A missing or malformed file runs nothing and is looked
/// for again at the next run. Main thread only; a reset hook empties the cache.
void runActionTemplate(engine::Node* node, const std::string& name, const nlohmann::json& params,
                       const ActionCallbacks& callbacks);

/// The number of readings kept (tests).
[[nodiscard]] std::size_t actionTemplateCount();

}  // namespace zorvan
