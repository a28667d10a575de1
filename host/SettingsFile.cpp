#include "host/SettingsFile.h"

#include "framework/core/AppSettings.h"

#include <filesystem>
#include <system_error>

namespace host {

bool useSettingsFile(const std::string& file) {
    // The engine's file utilities would look a relative name up among the assets; a command line means the
    // current directory.
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    return zorvan::AppSettings::shared()->useOverrideFile(absolute.empty() ? file : absolute.string());
}

}  // namespace host
