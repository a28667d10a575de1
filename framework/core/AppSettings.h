#pragma once

#include "engine/base/Singleton.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zorvan {

/// The app's settings: "config/app_settings.json" among the assets, fixed at build time. No file in the
/// player's writable directory changes them (a file there could redirect the service addresses or change
/// the signature salt); a second file overrides them member by member only when the host names it
/// (`useOverrideFile`: the desktop program's "--settings FILE", tests). Read once, on first use; a missing or
/// malformed asset file counts as empty, with a log line. Main thread.
class AppSettings {
public:
    static constexpr const char* kFileName = "config/app_settings.json";

    static AppSettings* shared();

    /// The text setting, or "" (logged once per key) when it is missing or not text.
    [[nodiscard]] const std::string& getString(const std::string& key);

    /// Hosts and tests: reads `path` (an absolute path, or a name the engine's file utilities resolve) at once
    /// and lets its members override the shipped ones, replacing an earlier override; a member that is not
    /// text hides the shipped value. False, with a log line, when the file cannot be read or holds no JSON
    /// object: the override then stays as it was. Settings are read again at the next use, so texts handed out
    /// before must be taken again. A reset drops the override.
    bool useOverrideFile(const std::string& path);

private:
    friend class engine::Singleton<AppSettings>;

    AppSettings() = default;
    void load();

    bool m_loaded = false;
    std::unordered_map<std::string, std::string> m_texts;  // the shipped and overriding members that are text
    std::unordered_set<std::string> m_reported;            // keys already logged as missing
    std::unordered_map<std::string, std::optional<std::string>> m_override;  // nullopt: a member not text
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
