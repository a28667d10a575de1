/*
 * Checks SAXParser by recording the events it sends to a delegator and comparing them as lines of
 * text. The fixture attaches the recorder and parses a string from memory, while one test goes
 * through a file. Recorded events pile up over several parses, so a test that parses more than
 * once clears them before comparing. Besides order and text handling, the tests cover errors,
 * external entities and the nesting limit.
 */
#include "engine/platform/SAXParser.h"

#include "engine/base/JsonInput.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace {

using engine::SAXParser;
using testing_support::EngineTest;

/// Writes every event as one line: "<name a=1 b=2", ">name", "'text'".
class RecordingDelegator : public engine::SAXDelegator {
public:
    void startElement(void* ctx, const char* name, const char** atts) override {
        // Kept so that a test can check that the context handed to the delegator is the parser
        // itself.
        contexts.push_back(ctx);
        std::string line = std::string("<") + name;
        // Attributes come as name, value, name, value with a null at the end, hence the step of
        // two. The array itself may be null, so it is tested first.
        for (int i = 0; atts && atts[i]; i += 2) line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        events.push_back(line);
    }
    void endElement(void*, const char* name) override { events.push_back(std::string(">") + name); }
    void textHandler(void*, const char* chars, std::size_t len) override {
        // The text is taken by its length, without relying on a NUL at the end.
        events.push_back("'" + std::string(chars, len) + "'");
    }

    std::vector<std::string> events;
    std::vector<void*> contexts;
};

class SAXParserTest : public EngineTest {
protected:
    bool parseText(const std::string& xml) {
        parser.setDelegator(&delegator);
        return parser.parse(xml.data(), xml.size());
    }
    SAXParser parser;
    RecordingDelegator delegator;
};

TEST_F(SAXParserTest, ReportsElementsAttributesAndTextInDocumentOrder) {
    ASSERT_TRUE(
        parseText("<?xml version=\"1.0\"?>\n"
                  "<Layout width=\"100\" type=\"Node\">\n"
                  "  <Sprite src=\"a.png\"/>\n"
                  "  <Label>Hi &amp; bye</Label>\n"
                  "</Layout>\n"));
    // The line breaks and indents between elements leave no events. The self-closing Sprite still
    // gives both a start and an end, and "&amp;" arrives decoded.
    EXPECT_EQ(delegator.events, (std::vector<std::string>{"<Layout width=100 type=Node", "<Sprite src=a.png", ">Sprite",
                                                          "<Label", "'Hi & bye'", ">Label", ">Layout"}));
    ASSERT_FALSE(delegator.contexts.empty());
    EXPECT_EQ(delegator.contexts.front(), &parser);
}

TEST_F(SAXParserTest, DropsBlankRunsAndMergesSplitText) {
    struct Case {
        const char* xml;
        std::vector<std::string> events;
    };
    // A run of only blanks is dropped, but a run with other text keeps its blanks, as in "  y ".
    // Entities and CDATA join the text around them into one event, while a child element splits
    // it.
    const Case cases[] = {
        {"<a>\n\t \r\n</a>", {"<a", ">a"}},
        {"<a>one\ntwo&lt;three<![CDATA[ four]]></a>", {"<a", "'one\ntwo<three four'", ">a"}},
        {"<a>x<b/>  y </a>", {"<a", "'x'", "<b", ">b", "'  y '", ">a"}},
    };
    for (const auto& c : cases) {
        delegator.events.clear();
        ASSERT_TRUE(parseText(c.xml)) << c.xml;
        EXPECT_EQ(delegator.events, c.events) << c.xml;
    }
}

TEST_F(SAXParserTest, MalformedOrEmptyInputFails) {
    // In turn: no document, a wrong closing tag, an unquoted attribute, text without a root, and
    // two roots.
    for (const char* xml : {"", "<a><b></a>", "<a attr=unquoted/>", "text only", "<a/><b/>"}) {
        EXPECT_FALSE(parseText(xml)) << xml;
        EXPECT_FALSE(parser.getLastError().empty()) << xml;
    }
    // The same parser is used again after the failures, and a good pass must clear the last error.
    EXPECT_TRUE(parseText("<a/>"));
    EXPECT_TRUE(parser.getLastError().empty());
}

TEST_F(SAXParserTest, ParsesFilesThroughFileUtils) {
    ASSERT_TRUE(
        engine::FileUtils::shared()->writeStringToFile("<plist><dict><key>frames</key></dict></plist>", "sheet.plist"));
    parser.setDelegator(&delegator);
    // This overload takes a file name, and the short name must lead to the file just written
    // through FileUtils.
    ASSERT_TRUE(parser.parse("sheet.plist"));
    EXPECT_EQ(delegator.events,
              (std::vector<std::string>{"<plist", "<dict", "<key", "'frames'", ">key", ">dict", ">plist"}));
    EXPECT_FALSE(parser.parse("missing.plist"));
}

TEST_F(SAXParserTest, ExternalEntitiesAreNotLoaded) {
    ASSERT_TRUE(engine::FileUtils::shared()->writeStringToFile("secret", "secret.txt"));
    std::string path = engine::FileUtils::shared()->getWritablePath() + "secret.txt";
    std::string xml = "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + path + "\">]><a>&x;</a>";
    // The result is left unchecked because the parser may refuse the entity or skip it. What
    // counts is that the file's content appears in no event.
    parseText(xml);
    for (const auto& event : delegator.events) EXPECT_EQ(event.find("secret"), std::string::npos) << event;
}

TEST_F(SAXParserTest, ElementsNestedDeeperThanTheLimitFailThePass) {
    // Opens `depth` elements and then closes them, so the innermost one sits exactly at that
    // depth.
    auto nested = [](std::size_t depth) {
        std::string xml;
        for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
        for (std::size_t i = 0; i < depth; ++i) xml += "</a>";
        return xml;
    };
    // The limit itself is still allowed; one element more must fail.
    EXPECT_TRUE(parseText(nested(engine::kMaxDocumentDepth)));
    delegator.events.clear();
    EXPECT_FALSE(parseText(nested(engine::kMaxDocumentDepth + 1)));
    EXPECT_EQ(parser.getLastError(), "elements nest deeper than 256 at line 1");
    // Each allowed start was reported, giving 256 events. The start beyond the limit was not, and
    // no end events followed the failure.
    EXPECT_EQ(delegator.events.size(), engine::kMaxDocumentDepth) << "no event past the limit";
}

}  // namespace
