/*
 * Feeds small XML texts and files to the zorvan converters and checks the JSON that comes back. An
 * element becomes an object whose attributes are plain keys, whose name goes under "type" and
 * whose nested elements and text go into a "children" array. Parameters fill references in
 * attribute values while this conversion runs. Input that cannot be read or parsed gives a null
 * document, not an exception.
 */
#include "framework/ui/documents/XmlDocument.h"

#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using testing_support::EngineTest;

class XmlDocumentTest : public EngineTest {};

TEST_F(XmlDocumentTest, PrettyPrintedDocumentHasNoBlankTextChildren) {
    const std::string xml = R"(<?xml version="1.0"?>
<Node id="root">
    <Sprite src="a.png"/>
    <Row>
        <Label text="x"/>
    </Row>
    <Label>  hello  </Label>
</Node>
)";
    json doc = zorvan::xmlDataToJson(xml, nullptr);
    // This must be fatal: operator[] on a null json quietly turns it into an object, so later
    // lookups would hide a failed parse.
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["type"], "Node");
    // Sprite, Row and Label. If the line breaks and indents between them counted as text, there
    // would be 7 children.
    ASSERT_EQ(doc["children"].size(), 3u);
    // Comparing the whole object also proves that an element without content gets no "children"
    // key.
    EXPECT_EQ(doc["children"][0], (json{{"type", "Sprite"}, {"src", "a.png"}}));
    ASSERT_EQ(doc["children"][1]["children"].size(), 1u);
    EXPECT_EQ(doc["children"][1]["children"][0]["type"], "Label");
    // Real character data stays, unchanged.
    EXPECT_EQ(doc["children"][2]["children"], (json::array({{{"type", "Text"}, {"text", "  hello  "}}})));
}

TEST_F(XmlDocumentTest, ParameterSubstitution) {
    const json params = {{"title", "Hi"},
                         {"a", "1"},
                         {"b", "2"},
                         {"count", 5},
                         {"chain", "${next}"},
                         {"next", "ok"},
                         {"list", json::array({1, 2})}};
    struct Case {
        const char* value;
        json expected;
    };
    // A braced reference is replaced inside the text, and the result is scanned again: "${chain}"
    // gives "${next}", then "ok". A bare "$name" that fills the whole value copies the parameter
    // with its JSON type, so 5 stays a number.
    const Case cases[] = {
        {"${title}", "Hi"},
        {"x${a}y${b}z", "x1y2z"},
        {"${count}", ""},  // not text: empty
        {"$count", 5},     // whole value: typed copy
        {"$list", json::array({1, 2})},
        {"$icon", "$icon"},  // missing: stays literal
        {"${icon}", ""},
        {"${}", "${}"},
        {"${open", "${open"},
        {"${} ${a}", "${} 1"},
        {"${chain}", "ok"},
    };
    for (const auto& c : cases) {
        json doc = zorvan::xmlDataToJson(std::string("<A v=\"") + c.value + "\"/>", params);
        EXPECT_EQ(doc["v"], c.expected) << c.value;
    }
    // With null parameters every ${...} empties and every $... stays.
    json doc = zorvan::xmlDataToJson(R"(<A v="${a}-$a"/>)", nullptr);
    EXPECT_EQ(doc["v"], "-$a");
    // Character data is never substituted.
    doc = zorvan::xmlDataToJson("<A>${a}</A>", params);
    EXPECT_EQ(doc["children"][0]["text"], "${a}");
}

TEST_F(XmlDocumentTest, TypeAttributeOverridesElementName) {
    json doc = zorvan::xmlDataToJson(R"(<Node type="Button" id="b"/>)", nullptr);
    EXPECT_EQ(doc["type"], "Button");
    EXPECT_EQ(doc["id"], "b");
}

TEST_F(XmlDocumentTest, SelfReferringParameterTerminatesWithLog) {
    // Three ways not to end: "a" yields itself, "p" and "q" yield each other, and "grow" doubles
    // its references on each pass, so 10 passes would leave 1024 of them.
    const json params = {{"a", "${a}"}, {"grow", "x${grow}${grow}"}, {"p", "${q}"}, {"q", "${p}"}};
    for (const char* value : {"${a}", "${grow}", "${p}"}) {
        // Cleared for each value, or the message logged for an earlier one would satisfy the check
        // below.
        logs().clear();
        json doc = zorvan::xmlDataToJson(std::string("<A v=\"") + value + "\"/>", params);
        ASSERT_TRUE(doc.is_object()) << value;
        EXPECT_TRUE(logs().contains("[xmlToJson] parameter references do not end")) << value;
    }
}

TEST_F(XmlDocumentTest, ManyReferencesInOneValueAreAllFilled) {
    // The guard against endless references must not count plain ones: 300 side by side each
    // resolve once, giving 300 letters and no log entry.
    std::string value;
    for (int i = 0; i < 300; ++i) value += "${a}";
    json doc = zorvan::xmlDataToJson("<A v=\"" + value + "\"/>", json{{"a", "x"}});
    EXPECT_EQ(doc["v"], std::string(300, 'x'));
    EXPECT_FALSE(logs().contains("[xmlToJson]"));
}

TEST_F(XmlDocumentTest, ChildrenAttributeDoesNotBreakContent) {
    // The attribute would store a string under the key that holds the nested elements, so the
    // array has to win.
    json doc = zorvan::xmlDataToJson(R"(<A children="x"><B/></A>)", nullptr);
    ASSERT_TRUE(doc["children"].is_array());
    EXPECT_EQ(doc["children"][0]["type"], "B");
}

TEST_F(XmlDocumentTest, FilesAndFailures) {
    testing_support::writeTextFile(writableDir() / "layout" / "t.xml", R"(<Root><Child n="${n}"/></Root>)");
    json doc = zorvan::xmlToJson("layout/t.xml", json{{"n", "7"}});
    EXPECT_EQ(doc["children"][0]["n"], "7");

    EXPECT_TRUE(zorvan::xmlToJson("layout/missing.xml", nullptr).is_null());
    testing_support::writeTextFile(writableDir() / "layout" / "bad.xml", "<Root><Child></Root>");
    EXPECT_TRUE(zorvan::xmlToJson("layout/bad.xml", nullptr).is_null());
    EXPECT_TRUE(zorvan::xmlDataToJson("", nullptr).is_null());
    EXPECT_TRUE(zorvan::xmlDataToJson("not xml", nullptr).is_null());
}

}  // namespace
