/*
 * Turns expat's C callbacks into delegate calls. Both parse overloads end in the in-memory one,
 * which creates an expat parser, hands the callbacks a ParseState through the user-data pointer,
 * and feeds the bytes in. Character data collects in that state until the next element event
 * flushes it, so the delegate sees text and elements in document order.
 */
#include "engine/platform/SAXParser.h"

#include "engine/base/JsonInput.h"
#include "engine/platform/FileUtils.h"

#include <expat.h>

#include <algorithm>
#include <climits>

namespace engine {
namespace {

struct ParseState {
    SAXParser* parser = nullptr;
    // Copied when the parse begins: a setDelegator call made during callbacks takes effect with
    // the next parse.
    SAXDelegator* delegator = nullptr;
    XML_Parser expat = nullptr;
    std::string text;  // the run of character data since the last element event
    std::size_t depth = 0;
    bool tooDeep = false;
};

bool isBlank(const std::string& text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

// expat splits character data at line ends and entities; the delegate sees one run per gap.
void flushText(ParseState& state) {
    if (!state.text.empty() && !isBlank(state.text) && state.delegator) {
        // The pointer refers to state.text, which is cleared right after the call, so a delegate
        // that needs the text later must copy it.
        state.delegator->textHandler(state.parser, state.text.data(), state.text.size());
    }
    state.text.clear();
}

void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** atts) {
    auto& state = *static_cast<ParseState*>(userData);
    if (state.tooDeep)
        return;  // expat may deliver a few events after the stop
    flushText(state);
    // Delegates build trees that later code walks recursively; expat itself would nest without end.
    if (++state.depth > kMaxDocumentDepth) {
        // Set before the stop so that late events are ignored, and so that parse() reports the
        // depth rather than expat's generic abort message.
        state.tooDeep = true;
        XML_StopParser(state.expat, XML_FALSE);
        return;
    }
    if (state.delegator)
        state.delegator->startElement(state.parser, name, atts);
}

void XMLCALL onEnd(void* userData, const XML_Char* name) {
    auto& state = *static_cast<ParseState*>(userData);
    if (state.tooDeep)
        return;
    flushText(state);
    --state.depth;
    if (state.delegator)
        state.delegator->endElement(state.parser, name);
}

void XMLCALL onText(void* userData, const XML_Char* chars, int len) {
    auto& state = *static_cast<ParseState*>(userData);
    // Only gathers: "a&amp;b" may come as "a", "&" and "b", and reaches the delegate as one "a&b"
    // at the next element event.
    if (len > 0 && !state.tooDeep)
        state.text.append(chars, static_cast<std::size_t>(len));
}

}  // namespace

bool SAXParser::parse(const std::string& filename) {
    Data data = FileUtils::shared()->getDataFromFile(filename);
    if (data.isNull()) {
        m_lastError = "cannot read \"" + filename + "\"";
        return false;
    }
    return parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

bool SAXParser::parse(const char* xmlData, std::size_t dataLength) {
    m_lastError.clear();
    if (!xmlData || dataLength == 0) {
        m_lastError = "empty document";
        return false;
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        m_lastError = "out of memory";
        return false;
    }
    ParseState state;
    state.parser = this;
    state.delegator = m_delegator;
    state.expat = parser;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);

    bool ok = true;
    // expat takes int lengths; feed larger documents in pieces.
    constexpr std::size_t kPiece = INT_MAX / 2;
    std::size_t offset = 0;
    while (ok && offset < dataLength) {
        std::size_t piece = std::min(kPiece, dataLength - offset);
        // expat needs the final flag to report a document that ends with elements still open. A
        // document of 3,000,000,000 bytes goes in as two pieces of 1,073,741,823 and a last one of
        // 852,516,354.
        bool last = offset + piece == dataLength;
        ok = XML_Parse(parser, xmlData + offset, static_cast<int>(piece), last ? 1 : 0) == XML_STATUS_OK;
        offset += piece;
    }
    if (!ok && state.tooDeep) {
        m_lastError = "elements nest deeper than " + std::to_string(kMaxDocumentDepth) + " at line " +
                      std::to_string(XML_GetCurrentLineNumber(parser));
    } else if (!ok) {
        m_lastError = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                      std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                      std::to_string(XML_GetCurrentColumnNumber(parser));
    }
    // Freed only now because the error code, line and column above are read from the parser.
    XML_ParserFree(parser);
    return ok;
}

}  // namespace engine
