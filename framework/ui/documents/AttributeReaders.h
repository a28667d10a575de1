#pragma once

#include "engine/base/Geometry.h"
#include "framework/core/StringUtils.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace zorvan {

// Every attribute of a layout, action or transition document is read through these functions. They
// only ever use `find` on objects, so a missing key, a non-object element or a value of the wrong type
// gives the default: never an exception, never a null turned into an object, never undefined
// behaviour on a const document.

/// A document whose structure is not what its reader expects (a "children" member that is not a list).
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// True when the element is an object holding the key, whatever its value.
[[nodiscard]] bool hasAttribute(const nlohmann::json& element, const std::string& key);
/// The element's child list: the empty list when the element is not an object or has no "children".
/// Throws DocumentError when "children" is there but is not a list. The reference lives as long as
/// the element.
[[nodiscard]] const nlohmann::json& getChildren(const nlohmann::json& element);

/// The attribute's text with every backslash-n pair turned into a line break; "" when absent or not text.
[[nodiscard]] std::string getString(const nlohmann::json& element, const std::string& key);
/// Only "true"/"True" and "false"/"False" are read; anything else gives the default.
[[nodiscard]] bool getBool(const nlohmann::json& element, const std::string& key, bool defaultValue);
/// The lenient decimal prefix of the text (0 when there is none); the default when the key is absent.
[[nodiscard]] float getFloat(const nlohmann::json& element, const std::string& key, float defaultValue);
/// The lenient integer prefix of the text (0 when there is none); the default when the key is absent.
[[nodiscard]] int getInt(const nlohmann::json& element, const std::string& key, int defaultValue);

/// `parseSize` of the attribute, starting from (0, 0).
[[nodiscard]] engine::Size getSize(const nlohmann::json& element, const std::string& key);
/// "w,h": a part holding "%" is that share of the visible width (first) or height (second); a missing
/// part leaves that dimension as it was; further parts are ignored.
void parseSize(const std::string& text, engine::Size& size);
/// `parseVec2` of the attribute, starting from (0, 0).
[[nodiscard]] engine::Vec2 getVec2(const nlohmann::json& element, const std::string& key);
/// The rules of `parseSize` for a point.
void parseVec2(const std::string& text, engine::Vec2& point);
/// Exactly four numbers "x,y,w,h"; any other count gives the zero rectangle.
[[nodiscard]] engine::Rect getRect(const nlohmann::json& element, const std::string& key);
/// Appends the lenient parse of every comma-separated part (an empty part gives 0).
void parseFloats(const std::string& text, std::vector<float>& output);

/// True when the visible height is strictly greater than 1500.
[[nodiscard]] bool isLongScreen();

/// The lenient decimal parse shared by the readers: leading white space skipped, longest numeric prefix.
[[nodiscard]] float parseLenientFloat(const std::string& text);
/// The lenient integer parse: leading white space skipped, longest integer prefix, saturated to 32 bits.
[[nodiscard]] int parseLenientInt(const std::string& text);

/// Each piece of `split` read with the C library's decimal conversion (0 for an unreadable piece); the empty
/// text gives nothing. Lists of thresholds in remote configuration ("3,10,30") are read so.
template <class OutputIt>
void parseInts(const std::string& text, char separator, OutputIt out) {
    for (const std::string& piece : split(text, separator)) *out++ = parseLenientInt(piece);
}

}  // namespace zorvan
