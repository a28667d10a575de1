#include "framework/ui/documents/ActionTemplates.h"

#include "engine/base/Singleton.h"
#include "framework/ui/documents/XmlDocument.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace zorvan {
namespace {

using nlohmann::json;

// Stands for a parameter in a kept reading; no layout or action text holds these control characters.
constexpr char kMark = '\x01';

/// A reading of one file with the places its parameters fill.
struct ActionTemplate {
    struct Slot {
        json* value = nullptr;  // a text inside `document`, whose nodes never move
        std::string pattern;    // that text as read, parameters marked
    };
    json document;
    std::vector<Slot> slots;
};

struct ActionTemplates {
    std::unordered_map<std::string, std::unique_ptr<ActionTemplate>> readings;
};

std::unordered_map<std::string, std::unique_ptr<ActionTemplate>>& templates() {
    return engine::Singleton<ActionTemplates>::get()->readings;
}

/// The file and the parameter names: documents read with other names mark other places.
std::string keyOf(const std::string& name, const json& params) {
    std::string key = name;
    for (const auto& [parameter, value] : params.items()) key.append(1, kMark).append(parameter);
    return key;
}

void collectSlots(json& value, std::vector<ActionTemplate::Slot>& slots) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.find(kMark) != std::string::npos)
            slots.push_back({&value, text});
    } else if (value.is_object() || value.is_array()) {
        for (json& child : value) collectSlots(child, slots);
    }
}

/// The pattern with every marked name replaced by that parameter's text.
std::string filled(const std::string& pattern, const json& params) {
    std::string text;
    text.reserve(pattern.size() + 16);
    std::size_t from = 0;
    for (std::size_t open = pattern.find(kMark); open != std::string::npos; open = pattern.find(kMark, from)) {
        const std::size_t close = pattern.find(kMark, open + 1);
        if (close == std::string::npos)
            break;
        text.append(pattern, from, open - from);
        auto given = params.find(pattern.substr(open + 1, close - open - 1));
        if (given != params.end())
            text += given->get_ref<const std::string&>();
        from = close + 1;
    }
    text.append(pattern, from, std::string::npos);
    return text;
}

}  // namespace

void runActionTemplate(engine::Node* node, const std::string& name, const json& params,
                       const ActionCallbacks& callbacks) {
    if (!node)
        return;
    bool allTexts = params.is_object();
    for (const json& value : params) allTexts = allTexts && value.is_string();
    if (!allTexts && !params.is_null()) {
        runActionWithXml(node, name, params, callbacks);
        return;
    }
    const json given = params.is_null() ? json::object() : params;
    auto& cache = templates();
    const std::string key = keyOf(name, given);
    auto found = cache.find(key);
    if (found == cache.end()) {
        json marks = json::object();
        for (const auto& [parameter, value] : given.items()) marks[parameter] = kMark + parameter + kMark;
        auto reading = std::make_unique<ActionTemplate>();
        reading->document = xmlToJson(name + ".xml", marks);
        if (reading->document.is_null())
            return;
        collectSlots(reading->document, reading->slots);
        found = cache.emplace(key, std::move(reading)).first;
    }
    // Filled in place: running reads the document at once and keeps nothing of it.
    ActionTemplate& reading = *found->second;
    for (const ActionTemplate::Slot& slot : reading.slots) *slot.value = filled(slot.pattern, given);
    runActionWithJson(node, reading.document, callbacks);
}

std::size_t actionTemplateCount() {
    return templates().size();
}

}  // namespace zorvan
