/*
 * Runs the XML lint over the real asset tree and over small inline documents. The first test
 * compares the files on disk with the rows of kShippedFiles in both directions and lints each file
 * that has a row. The fixture tests go through the lint() and joined() helpers: well-formed
 * documents must give an empty problem text, while each broken one must give a text that holds the
 * message of its rule. Without the broken ones, a lint that reported nothing at all would go
 * unnoticed.
 */
#include "engine/platform/FileUtils.h"
#include "tests/assets/ShippedXmlFiles.h"
#include "tests/assets/XmlLint.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using xml_lint::Kind;
using xml_lint::ShippedFile;

class ShippedXmlLintTest : public testing_support::EngineTest {
protected:
    // Takes the row by value so it can fill in a path for fixtures that give none. The path begins
    // locations such as "fixture.xml/Container" in the messages.
    static std::vector<std::string> lint(Kind kind, const std::string& xml, ShippedFile row = {}) {
        if (row.path.empty())
            row.path = "fixture.xml";
        return xml_lint::lint(kind, xml, row);
    }
    // An empty list gives an empty string, so comparing with "" prints the problems when a test
    // fails.
    static std::string joined(const std::vector<std::string>& problems) {
        std::string all;
        for (const std::string& problem : problems) all += problem + "\n";
        return all;
    }
};

TEST_F(ShippedXmlLintTest, ShippedFilesPass) {
    namespace fs = std::filesystem;
    const fs::path root = engine::FileUtils::shared()->getAssetRoot();
    // Paths are made relative to the root and written with forward slashes, since they must equal
    // the path strings in the rows on any platform. The set also gives a stable order, which a
    // directory walk does not promise.
    std::set<std::string> shipped;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            shipped.insert(entry.path().lexically_relative(root).generic_string());
    }
    std::set<std::string> rows;
    for (const ShippedFile& row : xml_lint::kShippedFiles) {
        rows.insert(row.path);
        EXPECT_TRUE(shipped.count(row.path)) << row.path << " has a row but is not shipped";
    }
    for (const std::string& path : shipped) {
        EXPECT_TRUE(rows.count(path)) << path << " is shipped without a row in tests/assets/ShippedXmlFiles.h";
        auto row = std::find_if(xml_lint::kShippedFiles.begin(), xml_lint::kShippedFiles.end(),
                                [&](const ShippedFile& r) { return r.path == path; });
        // The missing row has just been reported; there is nothing to lint against, and end() must
        // not be dereferenced.
        if (row == xml_lint::kShippedFiles.end())
            continue;
        const std::string xml = testing_support::readFileBytes(root / path);
        const std::vector<std::string> problems = xml_lint::lint(xml_lint::kindOf(path), xml, *row);
        EXPECT_TRUE(problems.empty()) << joined(problems);
    }
}

TEST_F(ShippedXmlLintTest, WellFormedFixturesPass) {
    // Covers accepted corner cases: "True" with a capital is a boolean, classRed passes through
    // the class prefix that RichText allows, and a Random child may have any type. The value of
    // orientation is not judged, and outterRadius is spelt as the vocabulary has it. Both ${title}
    // and $shown need their names in the row's params.
    const char* layoutXml = R"(
<Container id="root" size="-1,-1">
    <Label id="title" text="${title}" textSize="30" bold="True" visible="$shown"/>
    <Button id="btn_ok" text="OK" textSize="32" mask="true" align="bottom" offset="0,40"/>
    <RichText text="x" classRed="color:#FF0000"/>
    <Spine src="spine/cat"><Animation name="idle" repeat="false"/><Random><Name name="blink"/></Random></Spine>
    <Row marginBetween="4"><Sprite src="a.png" offset="0,2"/><Action src="anim/pop"/></Row>
    <Action scale="0"><Scale duration="0.2" value="1" ease="easeOutBack"/></Action>
    <Layout orientation="horizantal"/><CircularProgress outterRadius="40"/>
</Container>)";
    EXPECT_EQ(joined(lint(Kind::Layout, layoutXml, {.ids = {"title", "btn_ok"}, .params = {"title", "shown"}})), "");

    const char* actionXml = R"(
<ActionSet opacity="0">
    <Action nodeId="cell" stopAll="true"><Sequence><Delay duration="${delay}"/><CallFunc func="finish"/></Sequence></Action>
    <Action><Spawn repeat="-1"><RotateBy duration="1" angle="360"/><SpineAction name="spin" loop="true"/></Spawn></Action>
</ActionSet>)";
    EXPECT_EQ(joined(lint(Kind::Action, actionXml, {.params = {"delay"}, .callbacks = {"finish"}})), "");

    // CallFunc follows a 0.4 second move in the sequence, so "finish" is reached in time. The row
    // is left empty because the lint itself allows "finish" in SceneIn.
    const char* transitionXml = R"(
<Transition isInSceneOnTop="true">
    <SceneIn><Action><Sequence><MoveBy duration="0.4" offset="100%,0"/><CallFunc func="finish"/></Sequence></Action></SceneIn>
    <SceneOut><Action nodeId="content"><FadeOut duration="0.3"/></Action></SceneOut>
</Transition>)";
    EXPECT_EQ(joined(lint(Kind::Transition, transitionXml)), "");
}

TEST_F(ShippedXmlLintTest, EachRuleFlagsItsBrokenFixture) {
    struct Case {
        const char* rule;
        Kind kind;
        const char* xml;
        ShippedFile row;
        const char* expected;  // part of the problem reported
    };
    // The 3.5 second delay of "finishes late" has to lie between the limit and about twice the
    // limit: a shorter one would pass and a longer one would be reported as never finishing.
    const Case cases[] = {
        {"unknown type", Kind::Layout, "<Container><Sprit src='a.png'/></Container>", {}, "no element maker knows"},
        {"text child", Kind::Layout, "<Container>Hello</Container>", {}, "text content"},
        {"unknown action", Kind::Action, "<Action><Wobble duration='1'/></Action>", {}, "no action builder knows"},
        {"entry type", Kind::Action, "<ActionSet><MoveBy duration='1'/></ActionSet>", {}, "an \"Action\" element"},
        {"animation outside spine",
         Kind::Layout,
         "<Container><Animation name='idle'/></Container>",
         {},
         "only a \"Spine\""},
        {"attribute not read",
         Kind::Layout,
         "<Layout orientation='vertical' horizontal='true'/>",
         {},
         "\"horizontal\" is not read"},
        {"misspelt the other way",
         Kind::Layout,
         "<CircularProgress outerRadius='40'/>",
         {},
         "\"outerRadius\" is not read"},
        {"modifier on an instant", Kind::Action, "<Action><Show repeat='2'/></Action>", {}, "\"repeat\" is not read"},
        {"boolean", Kind::Layout, "<Sprite src='a.png' visible='1'/>", {}, "\"visible\" = \"1\""},
        {"start-state boolean", Kind::Action, "<Action visible='yes'/>", {}, "\"visible\" = \"yes\""},
        {"ease name", Kind::Action, "<Action><MoveBy duration='1' ease='linear'/></Action>", {}, "ease \"linear\""},
        {"button text size", Kind::Layout, "<Button text='OK'/>", {}, "drawn at size 0"},
        {"never finishes",
         Kind::Transition,
         "<Transition><SceneIn><Action><FadeIn duration='1'/></Action></SceneIn></Transition>",
         {},
         "never calls \"finish\""},
        {"finishes late",
         Kind::Transition,
         "<Transition><SceneIn><Action><Sequence><Delay duration='3.5'/><CallFunc "
         "func='finish'/></Sequence></Action></SceneIn></Transition>",
         {},
         "calls \"finish\" after"},
        {"finish only in the outgoing part",
         Kind::Transition,
         "<Transition><SceneIn/><SceneOut><Action><CallFunc func='finish'/></Action></SceneOut></Transition>",
         {},
         "is not supplied"},
        {"missing id",
         Kind::Layout,
         "<Container><Button id='btn_play' textSize='30'/></Container>",
         {.ids = {"btn_close"}},
         "id \"btn_close\""},
        {"parameter in a text",
         Kind::Layout,
         "<Label text='${score}'/>",
         {.params = {"best"}},
         "\"${score}\" is not passed"},
        {"whole-value parameter", Kind::Layout, "<Label text='$score'/>", {}, "\"score\" is not passed"},
        {"callback",
         Kind::Action,
         "<Action><CallFunc func='particle'/></Action>",
         {.callbacks = {"spine"}},
         "callback \"particle\""},
        {"callback in a layout",
         Kind::Layout,
         "<Container><Action><CallFunc func='finish'/></Action></Container>",
         {.callbacks = {"finish"}},
         "callback \"finish\""},
        {"malformed", Kind::Layout, "<Container>", {}, "not well-formed"},
    };
    for (const Case& c : cases) {
        const std::string problems = joined(lint(c.kind, c.xml, c.row));
        // Only a part of the message is looked for, so a fixture may raise further problems: a
        // "finish" found only in SceneOut is also reported as never called by SceneIn.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.rule << ":\n" << problems;
    }
}

// The same button fails in the table above; the flag in the row alone makes the difference.
TEST_F(ShippedXmlLintTest, ACodeThatSetsTheTextSizeMayLeaveItOut) {
    EXPECT_EQ(joined(lint(Kind::Layout, "<Button text='OK'/>", {.codeSetsTextSize = true})), "");
}

}  // namespace
