#pragma once

#include <string>

/// The schedule of the prompts that come back at growing numbers of finished games ("3,10,30"): the
/// counter preference holds how many thresholds are used. A counter of 0 first jumps to the highest
/// threshold already passed (so a player past several is asked once, not once per threshold). When
/// "finish_count" has reached the current threshold the counter advances and the answer is true; an
/// empty list or a used-up one never answers true.
[[nodiscard]] bool consumeDueThreshold(const std::string& thresholds, const char* counterKey);
