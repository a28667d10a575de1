#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Receives a document's events in document order, on the thread that called SAXParser::parse.
/// `ctx` is the parser. `atts` is a null-terminated array of alternating name and value texts.
/// Text arrives merged into one run between two element events; runs that are only white space are
/// dropped, so callers can match children by position.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* chars, std::size_t len) = 0;
};

/// An event parser over expat. External entities are never loaded. A document whose elements nest deeper
/// than kMaxDocumentDepth fails to parse.
class SAXParser {
public:
    /// The delegate is borrowed and must outlive every parse call.
    void setDelegator(SAXDelegator* delegator) { m_delegator = delegator; }
    /// Reads the file through FileUtils; false when it is missing, empty or malformed.
    [[nodiscard]] bool parse(const std::string& filename);
    /// False when the text is empty or malformed; events before the error have been delivered.
    [[nodiscard]] bool parse(const char* xmlData, std::size_t dataLength);

    /// After a failed parse: expat's message with line and column; "" otherwise.
    [[nodiscard]] const std::string& getLastError() const { return m_lastError; }

private:
    SAXDelegator* m_delegator = nullptr;  // borrowed
    std::string m_lastError;
};

}  // namespace engine
