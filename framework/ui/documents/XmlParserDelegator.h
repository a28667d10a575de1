#pragma once

#include "engine/platform/SAXParser.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace zorvan {

/// The SAX delegate behind `xmlToJson`: lives for one read. The open-element stack points into the
/// result; a pointer stays valid while its element is open, because only the innermost open element's
/// "children" grows and a child is popped before its parent receives another child.
class XmlParserDelegator : public engine::SAXDelegator {
public:
    explicit XmlParserDelegator(nlohmann::json params) : m_params(std::move(params)) {}

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* chars, std::size_t len) override;

    [[nodiscard]] const nlohmann::json& result() const { return m_result; }
    /// Hands the document over; the delegate is spent afterwards.
    [[nodiscard]] nlohmann::json takeResult() { return std::move(m_result); }
    /// True when a callback hit a failure it could not place in the document.
    [[nodiscard]] bool failed() const { return m_failed; }

private:
    /// Appends to the innermost open element's "children" and returns the appended child.
    nlohmann::json& append(nlohmann::json child);

    nlohmann::json m_params;
    nlohmann::json m_result;
    std::vector<nlohmann::json*> m_open;  // into m_result; innermost last
    bool m_failed = false;
};

}  // namespace zorvan
