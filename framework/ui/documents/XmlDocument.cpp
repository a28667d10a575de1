/*
 * Turns XML into a JSON tree and fills in parameters while the attributes are read. Both entry
 * points end in parse(), which runs the SAX parser with a fresh delegator. The callbacks build the
 * tree in place through a stack of open elements. A failure inside a callback only sets a flag
 * there, and parse() then answers with null instead of a partial tree.
 */
#include "framework/ui/documents/XmlDocument.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SAXParser.h"
#include "framework/ui/documents/XmlParserDelegator.h"

#include <cstring>

namespace zorvan {
namespace {

// A parameter that refers back to itself would expand forever. Each pass fills one reference, so the
// caps lie far above what any layout value holds.
constexpr int kMaxSubstitutionPasses = 4096;
// 1048576 characters. It ends growth long before the pass cap does: a value of 1000 characters
// plus a reference to itself adds 1000 per pass and stops at pass 1049 instead of 4096.
constexpr std::size_t kMaxSubstitutedLength = 1 << 20;

// A run of length 0 counts as blank.
bool isBlank(const char* chars, std::size_t len) {
    for (std::size_t i = 0; i < len; ++i) {
        char c = chars[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

// The first match of the ECMAScript pattern \$\{([^}]+)\}: "${", at least one character that is not
// '}', then '}'. Written out by hand because every attribute of every layout goes through it.
bool findReference(const std::string& text, std::size_t& start, std::size_t& end, std::string& name) {
    std::size_t from = 0;
    while ((start = text.find("${", from)) != std::string::npos) {
        std::size_t close = text.find('}', start + 2);
        if (close == std::string::npos)
            return false;  // no later "${" can close either
        if (close > start + 2) {
            end = close + 1;
            name.assign(text, start + 2, close - start - 2);
            return true;
        }
        // Reached only for an empty "${}", which stays in the text as it is. In "${}${a}" the
        // search resumes at index 1, finds the second "${" at 3 and yields the name "a" with start
        // 3 and end 7.
        from = start + 1;
    }
    return false;
}

nlohmann::json parse(const char* data, std::size_t size, const nlohmann::json& params) {
    XmlParserDelegator delegator(params);
    engine::SAXParser parser;
    parser.setDelegator(&delegator);
    // Either failure discards the whole tree; nullptr becomes the JSON null value.
    if (!parser.parse(data, size) || delegator.failed())
        return nullptr;
    return delegator.takeResult();
}

}  // namespace

std::string paramReplace(const std::string& text, const nlohmann::json& params) {
    if (text.find("${") == std::string::npos)
        return text;
    std::string result = text;
    std::size_t start = 0;
    std::size_t end = 0;
    std::string name;
    for (int pass = 0; findReference(result, start, end, name); ++pass) {
        // Checked before the replacement, so the result may pass the length cap by one
        // replacement. On a stop the text is returned with its remaining references still in it.
        if (pass == kMaxSubstitutionPasses || result.size() > kMaxSubstitutedLength) {
            engine::log("[xmlToJson] parameter references do not end, stopped after %d passes: %.200s", pass,
                        text.c_str());
            break;
        }
        std::string replacement;
        if (params.is_object()) {
            auto it = params.find(name);
            if (it != params.end() && it->is_string())
                replacement = it->get<std::string>();
        }
        // An unknown or non-text name leaves the replacement empty, which removes the reference
        // and so still brings the loop forward.
        result.replace(start, end - start, replacement);
    }
    return result;
}

void XmlParserDelegator::startElement(void*, const char* name, const char** atts) {
    try {
        nlohmann::json element = nlohmann::json::object();
        auto& members = element.get_ref<nlohmann::json::object_t&>();
        // Stored before the attributes, so an attribute that is itself named "type" replaces the
        // element name.
        members.insert_or_assign("type", name);
        for (std::size_t i = 0; atts && atts[i] && atts[i + 1]; i += 2) {
            const char* text = atts[i + 1];
            std::string value = std::strstr(text, "${") ? paramReplace(text, m_params) : std::string(text);
            // Unlike "${name}", a value of the form "$name" takes the parameter with its JSON
            // type: "$items" with items = [1, 2] stores the array. The test runs after the
            // substitution above, so a substituted text that starts with '$' is looked up too. An
            // unknown name keeps the text, '$' included.
            if (!value.empty() && value[0] == '$' && m_params.is_object()) {
                auto it = m_params.find(value.substr(1));
                if (it != m_params.end()) {
                    members.insert_or_assign(atts[i], *it);
                    continue;
                }
            }
            members.insert_or_assign(atts[i], std::move(value));
        }
        // The root lives in the member itself, so its address holds for the whole read; later
        // elements live in their parent's child list.
        if (m_open.empty()) {
            m_result = std::move(element);
            m_open.push_back(&m_result);
        } else {
            m_open.push_back(&append(std::move(element)));
        }
    } catch (const std::exception& e) {
        // Nothing may leave a parser callback: expat is C.
        engine::log("[xmlToJson] element <%s> dropped: %s", name, e.what());
        // A failed start pushes nothing, so its end callback would pop an outer element and later
        // children would land in the wrong place. The flag makes parse() drop that tree.
        m_failed = true;
    }
}

void XmlParserDelegator::endElement(void*, const char*) {
    if (!m_open.empty())
        m_open.pop_back();
}

void XmlParserDelegator::textHandler(void*, const char* chars, std::size_t len) {
    // Positional rules (rows, columns, action documents) count children, so blank runs never count.
    if (m_open.empty() || isBlank(chars, len))
        return;
    try {
        // Character data is stored as it was read; parameters are filled in only in attributes.
        append({{"type", "Text"}, {"text", std::string(chars, len)}});
    } catch (const std::exception& e) {
        engine::log("[xmlToJson] text dropped: %s", e.what());
        m_failed = true;
    }
}

nlohmann::json& XmlParserDelegator::append(nlohmann::json child) {
    auto& members = m_open.back()->get_ref<nlohmann::json::object_t&>();
    // Creates a null member on the first child, which the array check below then turns into a
    // list; an element without children never gets the member.
    nlohmann::json& children = members["children"];
    // An attribute named "children" cannot hold the child list; the content wins.
    if (!children.is_array())
        children = nlohmann::json::array();
    auto& list = children.get_ref<nlohmann::json::array_t&>();
    list.push_back(std::move(child));
    return list.back();
}

nlohmann::json xmlToJson(const std::string& path, const nlohmann::json& params) {
    engine::Data data = engine::FileUtils::shared()->getDataFromFile(path);
    if (data.isNull())
        return nullptr;
    return parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), params);
}

nlohmann::json xmlDataToJson(const std::string& xml, const nlohmann::json& params) {
    if (xml.empty())
        return nullptr;
    return parse(xml.data(), xml.size(), params);
}

}  // namespace zorvan
