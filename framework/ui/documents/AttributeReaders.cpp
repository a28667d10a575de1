/*
 * Turns the texts of document attributes into numbers, flags, sizes, points and rectangles. The
 * value readers take their text through getString, which looks the key up with findMember, and the
 * numeric ones pass it to a lenient parser that yields 0 for unreadable text instead of failing.
 * Percentages are resolved against the director's visible size at the moment of the call, so the
 * same text can give another result once that size changes.
 */
#include "framework/ui/documents/AttributeReaders.h"

#include "engine/scene/Director.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdlib>

namespace zorvan {
namespace {

// The one place a document member is looked up: `find` on an object only.
const nlohmann::json* findMember(const nlohmann::json& element, const std::string& key) {
    if (!element.is_object())
        return nullptr;
    auto it = element.find(key);
    // The pointer refers into the element itself, so it is good only while that element lives
    // unchanged.
    return it == element.end() ? nullptr : &*it;
}

engine::Size visibleSize() {
    return engine::Director::shared()->getVisibleSize();
}

// A part with "%" is a share of the visible extent; otherwise a plain number.
float parsePart(const std::string& part, float visibleExtent) {
    // With a visible extent of 640, "50%" gives 50 / 100 * 640 = 320, while "50" gives 50.
    // Anything after the "%" is dropped.
    auto percent = part.find('%');
    if (percent == std::string::npos)
        return parseLenientFloat(part);
    return parseLenientFloat(part.substr(0, percent)) / 100.0f * visibleExtent;
}

}  // namespace

float parseLenientFloat(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

int parseLenientInt(const std::string& text) {
    // strtol clamps to the range of long when the text overflows, so the checks below work whether
    // long has 32 or 64 bits: "3000000000" gives INT_MAX either way. "12px" gives 12.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool hasAttribute(const nlohmann::json& element, const std::string& key) {
    return findMember(element, key) != nullptr;
}

const nlohmann::json& getChildren(const nlohmann::json& element) {
    // Static, so that the reference returned for an element without children stays valid after the
    // call.
    static const nlohmann::json kNoChildren = nlohmann::json::array();
    const nlohmann::json* children = findMember(element, "children");
    if (!children)
        return kNoChildren;
    if (!children->is_array())
        throw DocumentError("\"children\" is not a list");
    return *children;
}

std::string getString(const nlohmann::json& element, const std::string& key) {
    const nlohmann::json* value = findMember(element, key);
    if (!value || !value->is_string())
        return {};
    // A copy, so the line breaks are put into the result and the document keeps its text as read.
    std::string text = value->get<std::string>();
    replaceAll(text, "\\n", "\n");
    return text;
}

bool getBool(const nlohmann::json& element, const std::string& key, bool defaultValue) {
    std::string text = getString(element, key);
    if (text == "true" || text == "True")
        return true;
    if (text == "false" || text == "False")
        return false;
    return defaultValue;
}

float getFloat(const nlohmann::json& element, const std::string& key, float defaultValue) {
    // Presence of the key decides, not readability: with a default of 0.3, an absent key gives 0.3
    // but "abc" gives 0.
    if (!findMember(element, key))
        return defaultValue;
    return parseLenientFloat(getString(element, key));
}

int getInt(const nlohmann::json& element, const std::string& key, int defaultValue) {
    if (!findMember(element, key))
        return defaultValue;
    return parseLenientInt(getString(element, key));
}

engine::Size getSize(const nlohmann::json& element, const std::string& key) {
    engine::Size size;
    // An absent attribute arrives as empty text, and size keeps its starting value for a part that
    // split does not deliver.
    parseSize(getString(element, key), size);
    return size;
}

void parseSize(const std::string& text, engine::Size& size) {
    auto parts = split(text, ',');
    engine::Size visible = visibleSize();
    if (!parts.empty())
        size.width = parsePart(parts[0], visible.width);
    if (parts.size() > 1)
        size.height = parsePart(parts[1], visible.height);
}

engine::Vec2 getVec2(const nlohmann::json& element, const std::string& key) {
    engine::Vec2 point;
    parseVec2(getString(element, key), point);
    return point;
}

void parseVec2(const std::string& text, engine::Vec2& point) {
    auto parts = split(text, ',');
    engine::Size visible = visibleSize();
    if (!parts.empty())
        point.x = parsePart(parts[0], visible.width);
    if (parts.size() > 1)
        point.y = parsePart(parts[1], visible.height);
}

engine::Rect getRect(const nlohmann::json& element, const std::string& key) {
    std::vector<float> numbers;
    parseFloats(getString(element, key), numbers);
    // Parts are plain numbers here, without shares of the screen: "50%,0,10,10" has x = 50.
    if (numbers.size() != 4)
        return engine::Rect::ZERO;
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

void parseFloats(const std::string& text, std::vector<float>& output) {
    for (const auto& part : split(text, ',')) output.push_back(parseLenientFloat(part));
}

bool isLongScreen() {
    return visibleSize().height > 1500.0f;
}

}  // namespace zorvan
