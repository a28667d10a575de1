#pragma once

#include <string>

namespace zorvan {

/// The device's language code ("fr", "zh", "fil") as the platform reports it.
[[nodiscard]] std::string deviceLanguageCode();
/// The device's full locale text ("zh_TW", "zh-Hant-HK"); only read for Chinese.
[[nodiscard]] std::string deviceLocale();

}  // namespace zorvan
