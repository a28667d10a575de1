#pragma once

#include <cstddef>
#include <utility>

namespace zorvan::detail {

/// One row of the language table. Ids 10, 18 and 19 have neither code nor name.
struct LanguageInfo {
    int id = 0;
    const char* code = nullptr;  // file code, sent to services; nullptr when none
    const char* name = nullptr;  // native name; nullptr when none
    bool rtl = false;
    bool nunito = false;
    const char* deviceCodes[2] = {nullptr, nullptr};
};

constexpr int kLanguageCount = 39;
/// Indexed by id.
extern const LanguageInfo kLanguages[kLanguageCount];

/// Inclusive code-point ranges the Nunito font covers, in scan order.
extern const std::pair<int, int> kNunitoRanges[];
extern const std::size_t kNunitoRangeCount;

}  // namespace zorvan::detail
