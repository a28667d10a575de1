#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A value of an XML property list (sprite sheets, particle descriptions).
struct PlistValue {
    enum class Type { None, String, Integer, Real, Bool, Array, Dict, Data, Date };

    Type type = Type::None;
    std::string text;  // strings, dates, base64 data, and the literal of numbers
    double number = 0.0;
    bool boolean = false;
    std::vector<PlistValue> array;
    std::map<std::string, PlistValue> dict;

    [[nodiscard]] bool isDict() const { return type == Type::Dict; }
    /// The member of a dictionary, or nullptr.
    [[nodiscard]] const PlistValue* find(const std::string& key) const;
    /// Numbers, booleans and numeric strings as a double; `fallback` otherwise.
    [[nodiscard]] double asDouble(double fallback = 0.0) const;
    [[nodiscard]] bool asBool(bool fallback = false) const;
    /// Strings as they are, numbers by their literal.
    [[nodiscard]] std::string asString() const;

    /// Member shortcuts of a dictionary.
    [[nodiscard]] double getDouble(const std::string& key, double fallback = 0.0) const;
    [[nodiscard]] std::string getString(const std::string& key) const;
    [[nodiscard]] bool getBool(const std::string& key, bool fallback = false) const;
};

/// Parses property-list XML; nullopt (with a log line naming `source`) when it is not well formed.
[[nodiscard]] std::optional<PlistValue> parsePropertyList(const std::string& xml, const std::string& source);
/// Reads and parses a file; nullopt when missing or malformed (logged).
[[nodiscard]] std::optional<PlistValue> readPropertyListFile(const std::string& path);

}  // namespace engine
