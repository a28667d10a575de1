#pragma once

#include <string>

namespace host {

/// The desktop program's "--settings FILE": the members of FILE override the app's shipped settings (service
/// addresses, pages, salt) from the next read on. A relative FILE is taken from the current directory, as a
/// command line means it. False, with a log line, when FILE cannot be read or holds no JSON object; the
/// shipped values then stay. Call before the library starts reading settings.
[[nodiscard]] bool useSettingsFile(const std::string& file);

}  // namespace host
