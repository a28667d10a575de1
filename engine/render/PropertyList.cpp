/*
 * Turns property-list XML into a tree of PlistValue and reads typed values back out of it.
 * parsePropertyList runs the SAX parser over the text, and its callbacks drive PlistBuilder:
 * opening tags push containers, text collects between tags, and closing tags finish a value and
 * hand it to its parent. The outermost finished value becomes the result. The lookups then convert
 * between types, with a fallback for a missing key or an unsuitable type.
 */
#include "engine/render/PropertyList.h"

#include "engine/base/Log.h"
#include "engine/render/ResourceFiles.h"

#include "engine/platform/SAXParser.h"

#include <cstdlib>

namespace engine {
namespace {

/// Builds the value tree from the element stream: containers are open on the stack, and a dict's
/// pending key waits for its value element.
struct PlistBuilder : SAXDelegator {
    struct Open {
        PlistValue value;
        std::string pendingKey;
        bool hasKey = false;
    };
    std::vector<Open> stack;
    std::string characters;
    std::optional<PlistValue> root;

    // Hands a finished value to the innermost open container, or makes it the root when none is
    // open. The first root wins and later top-level values are dropped, as is a dict value that
    // has no key before it.
    void attach(PlistValue&& value) {
        if (stack.empty()) {
            if (!root)
                root = std::move(value);
            return;
        }
        Open& top = stack.back();
        if (top.value.type == PlistValue::Type::Array) {
            top.value.array.push_back(std::move(value));
        } else if (top.value.type == PlistValue::Type::Dict && top.hasKey) {
            // A repeated key replaces the earlier value. Clearing hasKey makes each key serve one
            // value, so a second value in a row is dropped instead of overwriting the first.
            top.value.dict[top.pendingKey] = std::move(value);
            top.hasKey = false;
        }
    }

    void startElement(void* /*ctx*/, const char* name, const char** /*atts*/) override { start(name); }
    void endElement(void* /*ctx*/, const char* name) override {
        end(name);
        // Drops the text just used, so it can't run into whatever follows the closing tag.
        characters.clear();
    }
    // Appends because a SAX parser may deliver the text of one element in several pieces.
    void textHandler(void* /*ctx*/, const char* chars, std::size_t len) override { characters.append(chars, len); }

    void start(const std::string& name) {
        characters.clear();
        if (name == "dict" || name == "array") {
            Open open;
            open.value.type = name == "dict" ? PlistValue::Type::Dict : PlistValue::Type::Array;
            stack.push_back(std::move(open));
        }
    }

    void end(const std::string& name) {
        if (name == "dict" || name == "array") {
            if (stack.empty())
                return;
            // Moved out and popped before attaching, since attach works on the top of the stack,
            // which must by then be the parent.
            PlistValue value = std::move(stack.back().value);
            stack.pop_back();
            attach(std::move(value));
            return;
        }
        if (name == "key") {
            if (!stack.empty() && stack.back().value.type == PlistValue::Type::Dict) {
                stack.back().pendingKey = characters;
                stack.back().hasKey = true;
            }
            return;
        }
        PlistValue value;
        if (name == "string") {
            value.type = PlistValue::Type::String;
            value.text = characters;
        } else if (name == "integer" || name == "real") {
            value.type = name == "integer" ? PlistValue::Type::Integer : PlistValue::Type::Real;
            value.text = characters;
            // The literal stays in text, so an integer too large for a double to hold exactly can
            // still be read through asString.
            value.number = std::strtod(characters.c_str(), nullptr);
        } else if (name == "true" || name == "false") {
            value.type = PlistValue::Type::Bool;
            value.boolean = name == "true";
        } else if (name == "data" || name == "date") {
            value.type = name == "data" ? PlistValue::Type::Data : PlistValue::Type::Date;
            value.text = characters;
        } else {
            return;  // "plist" and unknown elements carry nothing
        }
        attach(std::move(value));
    }
};

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::Dict)
        return nullptr;
    // The pointer leads into this value's own map, so it is valid only while this value lives and
    // the member stays in place.
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

double PlistValue::asDouble(double fallback) const {
    switch (type) {
        case Type::Integer:
        case Type::Real:
            return number;
        case Type::Bool:
            return boolean ? 1.0 : 0.0;
        case Type::String: {
            char* end = nullptr;
            double value = std::strtod(text.c_str(), &end);
            // A numeric prefix is enough: "12px" gives 12, while "px" consumes nothing and gives
            // the fallback.
            return end != text.c_str() ? value : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    if (type == Type::Bool)
        return boolean;
    if (type == Type::Integer || type == Type::Real)
        return number != 0.0;
    // Any other string is false, whatever the fallback: "yes" with a fallback of true still gives
    // false.
    if (type == Type::String)
        return text == "true" || text == "1";
    return fallback;
}

std::string PlistValue::asString() const {
    // The builder leaves text empty for booleans, so the word is made here; containers give an
    // empty string.
    if (type == Type::Bool)
        return boolean ? "true" : "false";
    return text;
}

double PlistValue::getDouble(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asDouble(fallback) : fallback;
}

std::string PlistValue::getString(const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? v->asString() : std::string();
}

bool PlistValue::getBool(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asBool(fallback) : fallback;
}

std::optional<PlistValue> parsePropertyList(const std::string& xml, const std::string& source) {
    PlistBuilder builder;
    SAXParser parser;
    parser.setDelegator(&builder);
    if (!parser.parse(xml.data(), xml.size())) {
        log("[Plist] %s: %s", source.c_str(), parser.getLastError().c_str());
        return std::nullopt;
    }
    // Well-formed XML can still hold no value, for example a lone plist element.
    if (!builder.root) {
        log("[Plist] %s: no value", source.c_str());
        return std::nullopt;
    }
    return builder.root;
}

std::optional<PlistValue> readPropertyListFile(const std::string& path) {
    std::string text;
    // fullPath gives an empty string for a missing file and readText refuses that, so one test
    // covers both failures.
    if (!resource_files::readText(resource_files::fullPath(path), text)) {
        log("[Plist] cannot read %s", path.c_str());
        return std::nullopt;
    }
    return parsePropertyList(text, path);
}

}  // namespace engine
