#pragma once

#include "engine/base/Singleton.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zorvan {

/// The app's settings: "config/app_settings.json" among the assets, with the same file in the writable
/// directory overriding it member by member. Read once, on first use; a missing or malformed file
/// counts as empty, with a log line. Main thread.
class AppSettings {
public:
    static constexpr const char* kFileName = "config/app_settings.json";

    static AppSettings* shared();

    /// The text setting, or "" (logged once per key) when it is missing or not text.
    [[nodiscard]] const std::string& getString(const std::string& key);

private:
    friend class engine::Singleton<AppSettings>;

    AppSettings() = default;
    void load();

    bool m_loaded = false;
    std::unordered_map<std::string, std::string> m_texts;  // members of the merged file that are text
    std::unordered_set<std::string> m_reported;            // keys already logged as missing
};

/// A process-wide text constant whose value is a setting, read when first used.
class SettingText {
public:
    explicit constexpr SettingText(const char* key) : m_key(key) {}

    [[nodiscard]] const std::string& str() const { return AppSettings::shared()->getString(m_key); }
    operator const std::string&() const { return str(); }  // NOLINT: reads like the constant it stands for
    [[nodiscard]] const char* c_str() const { return str().c_str(); }

private:
    const char* m_key;
};

}  // namespace zorvan
