#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace host {

/// The desktop stand-in for remote configuration: built-in defaults that switch the game's features on,
/// overridden key by key from a JSON object file when one is loaded.
class DesktopRemoteConfig {
public:
    static constexpr const char* kFileName = "remote_config.json";

    DesktopRemoteConfig();

    /// Merges the members of the JSON object in `path` over the defaults. A missing file changes nothing;
    /// a file that is not a JSON object is ignored with a log line. True when a file was applied.
    bool loadFile(const std::string& path);
    /// Back to the built-in defaults.
    void reset();
    /// Sets one key (tests, the debug console).
    void set(const std::string& key, const nlohmann::json& value);

    /// An integer key: its number (truncated), or the leading integer of its text; a value beyond the range
    /// of int is saturated, with a log line. 0 for an unknown key.
    [[nodiscard]] int getInt(const std::string& key) const;
    /// A text key: its text, or the decimal form of its number; empty for an unknown key.
    [[nodiscard]] std::string getString(const std::string& key) const;

    [[nodiscard]] static nlohmann::json defaults();

private:
    nlohmann::json m_values;
};

}  // namespace host
