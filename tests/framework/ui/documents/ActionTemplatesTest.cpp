/*
 * Runs action documents as templates that are read from disk once and filled with new parameters
 * on each run. The first test starts the same document through the template runner and through the
 * direct one, on separate nodes, and expects the same result from both. It then overwrites the
 * file to show that the kept reading is what runs. The second covers parameters left out,
 * parameters that are not text, a missing file and a missing node.
 */
#include "framework/ui/documents/ActionTemplates.h"

#include "engine/scene/Node.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

namespace {

using engine::Node;
using engine::Vec2;
using nlohmann::json;

class ActionTemplatesTest : public testing_support::EngineTest {
protected:
    std::string document(const std::string& name, const std::string& xml) {
        testing_support::writeTextFile(writableDir() / (name + ".xml"), xml);
        return name;
    }
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

// A move whose target is given whole ("$pos") and a delay written inside a longer text ("1${wait}").
constexpr const char* kMove = R"(<Action>
    <Sequence>
        <Delay duration="1${wait}"/>
        <MoveTo duration="0.1" pos="$pos"/>
        <CallFunc func="done"/>
    </Sequence>
</Action>)";

TEST_F(ActionTemplatesTest, EachRunFillsItsOwnParametersIntoOneReadingOfTheFile) {
    const std::string name = document("anim/move", kMove);
    struct Case {
        const char* wait;
        const char* pos;
    };
    std::vector<std::pair<Node*, Vec2>> expected;
    int done = 0;
    // Each pass starts a templated and a direct run with equal parameters. The delay text becomes
    // "1.0" and then "1.5", and the space in "30, 40" does no harm.
    for (const Case c : {Case{".0", "10,20"}, Case{".5", "30, 40"}}) {
        Node* templated = addNode();
        Node* direct = addNode();
        const json params = {{"wait", c.wait}, {"pos", c.pos}};
        zorvan::runActionTemplate(templated, name, params, {{"done", [&] { ++done; }}});
        zorvan::runActionWithXml(direct, name, params, {{"done", [&] { ++done; }}});
        expected.emplace_back(templated, Vec2(0, 0));
        expected.emplace_back(direct, Vec2(0, 0));
    }
    // Both template runs share one kept document, and the direct runs add none.
    EXPECT_EQ(zorvan::actionTemplateCount(), 1u);
    // The file changes on disk: the kept reading still serves.
    document(name, "<Action><MoveTo duration='0' pos='999,999'/></Action>");
    advance(0.9f);  // the delays are 1.0 and 1.5 s: nothing has moved yet
    for (const auto& [node, origin] : expected) EXPECT_EQ(node->getPosition(), origin);
    // 3.1 s in all, past the longer run of 1.5 + 0.1 s.
    advance(2.2f);
    // Two passes with two runners each; every run calls its callback once.
    EXPECT_EQ(done, 4);
    EXPECT_EQ(expected[0].first->getPosition(), Vec2(10, 20));
    EXPECT_EQ(expected[1].first->getPosition(), Vec2(10, 20));
    EXPECT_EQ(expected[2].first->getPosition(), Vec2(30, 40));
    EXPECT_EQ(expected[3].first->getPosition(), Vec2(30, 40));
}

TEST_F(ActionTemplatesTest, OtherParameterNamesMissingFilesAndNonTextParameters) {
    const std::string name = document("anim/move", kMove);
    Node* node = addNode();
    zorvan::runActionTemplate(node, name, json{{"pos", "5,5"}}, {});  // no "wait": the delay reads "1"
    zorvan::runActionTemplate(node, "anim/none", json{{"pos", "5,5"}}, {});
    EXPECT_EQ(zorvan::actionTemplateCount(), 1u);  // the missing file is not kept
    // Past the delay of 1 s and the move of 0.1 s, so the node has arrived even though "wait" was
    // never given.
    advance(1.2f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));

    Node* other = addNode();
    // The 0 still follows the "1" in the text, so the delay is 10 or 1 s depending on nothing but
    // the text form.
    zorvan::runActionTemplate(other, name, json{{"wait", 0}, {"pos", "7,7"}}, {});  // a number: read directly
    advance(1.2f);
    EXPECT_EQ(other->getPosition(), Vec2(7, 7));
    // With no node to run on, the call just has to return.
    zorvan::runActionTemplate(nullptr, name, json{{"pos", "5,5"}}, {});
}

}  // namespace
