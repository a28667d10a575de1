#include "engine/render/PropertyList.h"

#include "engine/base/Log.h"
#include "engine/render/ResourceFiles.h"

#include <expat.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

/// Builds the value tree from the element stream: containers are open on the stack, and a dict's
/// pending key waits for its value element.
struct PlistBuilder {
    struct Open {
        PlistValue value;
        std::string pendingKey;
        bool hasKey = false;
    };
    std::vector<Open> stack;
    std::string characters;
    std::optional<PlistValue> root;

    void attach(PlistValue&& value) {
        if (stack.empty()) {
            if (!root) root = std::move(value);
            return;
        }
        Open& top = stack.back();
        if (top.value.type == PlistValue::Type::Array) {
            top.value.array.push_back(std::move(value));
        } else if (top.value.type == PlistValue::Type::Dict && top.hasKey) {
            top.value.dict[top.pendingKey] = std::move(value);
            top.hasKey = false;
        }
    }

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
            if (stack.empty()) return;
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

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** /*attributes*/) {
    static_cast<PlistBuilder*>(user)->start(name);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    static_cast<PlistBuilder*>(user)->end(name);
    static_cast<PlistBuilder*>(user)->characters.clear();
}

void XMLCALL onCharacters(void* user, const XML_Char* text, int length) {
    static_cast<PlistBuilder*>(user)->characters.append(text, static_cast<std::size_t>(length));
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::Dict) return nullptr;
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
            return end != text.c_str() ? value : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    if (type == Type::Bool) return boolean;
    if (type == Type::Integer || type == Type::Real) return number != 0.0;
    if (type == Type::String) return text == "true" || text == "1";
    return fallback;
}

std::string PlistValue::asString() const {
    if (type == Type::Bool) return boolean ? "true" : "false";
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
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
    if (!parser) return std::nullopt;
    PlistBuilder builder;
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &onStart, &onEnd);
    XML_SetCharacterDataHandler(parser.get(), &onCharacters);
    if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_ERROR) {
        log("[Plist] %s: %s at line %lu", source.c_str(), XML_ErrorString(XML_GetErrorCode(parser.get())),
            static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())));
        return std::nullopt;
    }
    if (!builder.root) {
        log("[Plist] %s: no value", source.c_str());
        return std::nullopt;
    }
    return builder.root;
}

std::optional<PlistValue> readPropertyListFile(const std::string& path) {
    std::string text;
    if (!resource_files::readText(resource_files::fullPath(path), text)) {
        log("[Plist] cannot read %s", path.c_str());
        return std::nullopt;
    }
    return parsePropertyList(text, path);
}

}  // namespace engine
