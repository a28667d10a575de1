/*
 * Turns small XML action documents into running engine actions and checks what they do to nodes in
 * a headless scene. The text goes through xmlDataToJson to JSON, which is either run on a node or
 * built into an action that is only inspected. A start state written as attributes of the Action
 * element shows at once, while the actions inside it need step() or advance() to move time. The
 * tests share one node under the scene, so loops over several cases put its position, scale or
 * running actions back before each case.
 */
#include "framework/ui/documents/ActionDocuments.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/documents/XmlDocument.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using engine::Node;
using engine::Vec2;
using nlohmann::json;
using zorvan::ActionCallbacks;

class ActionDocumentsTest : public testing_support::EngineTest {
protected:
    // The base set-up comes first because the director and the scene are used right after it. With
    // 750 by 1334 visible, 10% is 75 across and 133.4 down, and the height stays below the 1500
    // limit for long screens.
    void SetUp() override {
        EngineTest::SetUp();
        director()->setHeadlessVisibleSize({750, 1334});
        m_node = Node::create();
        scene()->addChild(m_node);
    }

    Node* node() { return m_node; }
    // Forwards to the overload below with the fixture's own node as target.
    void run(const std::string& xml, const ActionCallbacks& callbacks = {}) { run(node(), xml, callbacks); }
    // Takes the target as an argument so that tests can also run a document on a clipping node or
    // on a child. The empty JSON means that no parameters are filled into the text.
    static void run(Node* target, const std::string& xml, const ActionCallbacks& callbacks = {}) {
        zorvan::runActionWithJson(target, zorvan::xmlDataToJson(xml, json()), callbacks);
    }
    // Builds the action without running it, so a test can look at its class, its duration or a
    // null result.
    static engine::FiniteTimeAction* action(const std::string& xml, const ActionCallbacks& callbacks = {}) {
        return zorvan::makeAction(zorvan::xmlDataToJson(xml, json()), callbacks);
    }
    /// A document file in the writable directory; the name to run it by (without ".xml").
    std::string document(const std::string& name, const std::string& xml) {
        testing_support::writeTextFile(writableDir() / (name + ".xml"), xml);
        return name;
    }

private:
    Node* m_node = nullptr;
};

TEST_F(ActionDocumentsTest, MoveByTakesTheLongScreenOffsetAbove1500) {
    struct Case {
        float height;
        Vec2 moved;
    };
    // The limit is exclusive: at 1500 the plain offset still holds, and at 1501 the offsetX
    // attribute replaces the whole offset, y included.
    for (const Case& c : {Case{1500, {0, -100}}, Case{1501, {0, -160}}}) {
        director()->setHeadlessVisibleSize({750, c.height});
        // MoveBy is relative, so without this reset the second case would start at -100 and end at
        // -260.
        node()->setPosition(0, 0);
        run("<Action><MoveBy duration='0.2' offset='0,-100' offsetX='0,-160'/></Action>");
        advance(0.5f);
        EXPECT_EQ(node()->getPosition(), c.moved) << c.height;
    }
}

TEST_F(ActionDocumentsTest, PointsTakeSharesOfTheScreen) {
    // 50% of 750 is 375 and 25% of 1334 is 333.5.
    run("<Action pos='50%,25%'/>");
    EXPECT_EQ(node()->getPosition(), Vec2(375, 333.5f));
    // Builds on the run before it: only x is given, so y must still be the 333.5 set there.
    run("<Action pos='100'/>");
    EXPECT_EQ(node()->getPosition(), Vec2(100, 333.5f)) << "a missing part leaves that coordinate";
    run("<Action><MoveTo duration='0' pos='10%,10%'/></Action>");
    // Even with duration 0 a MoveTo is an action and acts only in a step, unlike the pos attribute
    // of the Action element above.
    step();
    EXPECT_EQ(node()->getPositionX(), 75.0f);
    EXPECT_NEAR(node()->getPositionY(), 133.4f, 1e-4f);
}

TEST_F(ActionDocumentsTest, ScaleWithValueOrAxes) {
    struct Case {
        const char* attributes;
        float x;
        float y;
    };
    // An axis that is not given ends at 1, and value wins over x: the third case scales both axes
    // to 0.5 although x='2' is present.
    for (const Case& c : {Case{"x='2'", 2, 1}, Case{"y='3'", 1, 3}, Case{"value='0.5' x='2'", 0.5f, 0.5f}}) {
        // Each case starts from scale 1, so a result cannot come from the case before it.
        node()->setScale(1);
        run(std::string("<Action><Scale duration='0' ") + c.attributes + "/></Action>");
        step();
        EXPECT_EQ(node()->getScaleX(), c.x) << c.attributes;
        EXPECT_EQ(node()->getScaleY(), c.y) << c.attributes;
    }
    // With neither value nor an axis there is nothing to scale to, so no action is built.
    EXPECT_EQ(action("<Scale duration='1'/>"), nullptr);
}

TEST_F(ActionDocumentsTest, RepeatCountsOnTimedActionsOnly) {
    struct Case {
        const char* repeat;
        int iterations;
    };
    // One round lasts 0.1 s, so the 2.0 s below have room for 20 rounds. A repeat of 3 stops after
    // three, -1 uses up the whole time, and 0, 1 and -2 run once.
    for (const Case& c : {Case{"0", 1}, Case{"1", 1}, Case{"3", 3}, Case{"-1", 20}, Case{"-2", 1}}) {
        int calls = 0;
        // The "-1" case is still running when its pass ends, and its callback refers to that
        // pass's own counter. It has to be stopped before time moves again in the next pass.
        node()->stopAllActions();
        run(std::string("<Action><Sequence repeat='") + c.repeat +
                "'><Delay duration='0.1'/><CallFunc func='tick'/></Sequence></Action>",
            {{"tick", [&calls] { ++calls; }}});
        advance(2.0f, 0.05f);
        EXPECT_EQ(calls, c.iterations) << c.repeat;
    }
    int shown = 0;
    engine::FiniteTimeAction* instant =
        action("<CallFunc func='tick' repeat='3' ease='easeIn'/>", {{"tick", [&shown] { ++shown; }}});
    ASSERT_NE(instant, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ActionInterval*>(instant), nullptr) << "an instant ignores both modifiers";
    EXPECT_NE(dynamic_cast<engine::Hide*>(action("<Hide repeat='-1'/>")), nullptr);
}

// Stops a one second move from 0 to 1000 at half its time, so the node's x is 1000 times the eased
// value. For easeInQuad that is 1000 * 0.25 = 250.
TEST_F(ActionDocumentsTest, EasedValuesHalfWay) {
    constexpr double kPi = 3.14159265358979323846;
    const double t = 0.5;
    // Used in the easeInBack formula, which goes below zero first: 0.25 * (2.70158 * 0.5 -
    // 1.70158) is about -0.088, so the node stands near x = -88 at half time.
    const double s = 1.70158;
    // Four parabola pieces, chosen by x. For 0.5 the second one applies: 0.5 - 1.5 / 2.75 is about
    // -0.0455, and 7.5625 times its square plus 0.75 gives 0.765625. easeInBounce mirrors this to
    // 0.234375.
    auto bounceOut = [](double x) {
        if (x < 1 / 2.75)
            return 7.5625 * x * x;
        if (x < 2 / 2.75) {
            x -= 1.5 / 2.75;
            return 7.5625 * x * x + 0.75;
        }
        if (x < 2.5 / 2.75) {
            x -= 2.25 / 2.75;
            return 7.5625 * x * x + 0.9375;
        }
        x -= 2.625 / 2.75;
        return 7.5625 * x * x + 0.984375;
    };
    struct Case {
        const char* attributes;
        double value;
    };
    // For easeIn the rate is the exponent, 0.3 when absent, while easeOut uses 1 / rate: a rate of
    // 2 gives 0.25 and about 0.707. For easeOutElastic the rate is the period, again 0.3 when
    // absent, giving about 1.0156, against 0.96875 with 0.5. Here "linear" and no ease at all mean
    // the same.
    const Case cases[] = {
        {"ease='easeIn'", std::pow(t, 0.3)},
        {"ease='easeIn' rate='2'", t * t},
        {"ease='easeOut' rate='2'", std::pow(t, 0.5)},
        {"ease='easeInSine'", 1 - std::cos(t * kPi / 2)},
        {"ease='easeOutSine'", std::sin(t * kPi / 2)},
        {"ease='easeInQuad'", t * t},
        {"ease='easeOutQuad'", 1 - (1 - t) * (1 - t)},
        {"ease='easeInCubic'", t * t * t},
        {"ease='easeOutQuart'", 1 - std::pow(1 - t, 4)},
        {"ease='easeInQuint'", std::pow(t, 5)},
        {"ease='easeInExpo'", std::pow(2, 10 * (t - 1))},
        {"ease='easeOutExpo'", 1 - std::pow(2, -10 * t)},
        {"ease='easeInCirc'", 1 - std::sqrt(1 - t * t)},
        {"ease='easeInBack'", t * t * ((s + 1) * t - s)},
        {"ease='easeOutBounce'", bounceOut(t)},
        {"ease='easeInBounce'", 1 - bounceOut(1 - t)},
        {"ease='easeOutElastic'", std::pow(2, -10 * t) * std::sin((t - 0.3 / 4) * 2 * kPi / 0.3) + 1},
        {"ease='easeOutElastic' rate='0.5'", std::pow(2, -10 * t) * std::sin((t - 0.5 / 4) * 2 * kPi / 0.5) + 1},
        {"ease='linear'", t},
        {"", t},
    };
    for (const Case& c : cases) {
        // The previous move is only half done and would go on pulling the node, so it is stopped
        // before the position is reset.
        node()->stopAllActions();
        node()->setPosition(0, 0);
        run(std::string("<Action><MoveTo duration='1' pos='1000,0' ") + c.attributes + "/></Action>");
        step(0.5f);
        EXPECT_NEAR(node()->getPositionX(), 1000 * c.value, 0.05) << c.attributes;
    }
}

TEST_F(ActionDocumentsTest, GroupsKeepTheChildrenThatBuild) {
    // Wobble is no known type and yields no action. The group drops it and keeps the Delay, hence
    // a count of 1.
    auto* sequence = dynamic_cast<engine::Sequence*>(action("<Sequence><Wobble/><Delay duration='0.5'/></Sequence>"));
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getActionCount(), 1u);
    // Here neither child builds, as no callback is registered under "none". A group left without
    // children is itself null, just like the empty Spawn below.
    EXPECT_EQ(action("<Sequence><Wobble/><CallFunc func='none'/></Sequence>"), nullptr);
    EXPECT_EQ(action("<Spawn/>"), nullptr);
    EXPECT_NE(dynamic_cast<engine::Spawn*>(action("<Spawn><FadeIn duration='1'/><Delay duration='2'/></Spawn>")),
              nullptr);
}

// The callback reads the loop counter by reference, so firedAt holds the number of the step in
// which it ran. The move takes 0.4 s in steps of 0.1 s, and the call belongs to step 4, where the
// move ends, not to step 5.
TEST_F(ActionDocumentsTest, ACallbackFiresInTheStepItsSlotIsReached) {
    int firedAt = 0;
    int steps = 0;
    const std::function<void()> empty;
    run("<Action><Sequence><MoveBy duration='0.4' offset='40,0'/><CallFunc func='done'/></Sequence></Action>",
        {{"done", [&] { firedAt = steps; }}});
    for (steps = 1; steps <= 6; ++steps) step(0.1f);
    EXPECT_EQ(firedAt, 4);
    EXPECT_EQ(action("<CallFunc func='missing'/>", {{"done", [] {}}}), nullptr);
    // The name is registered, but its std::function holds nothing to call, so this gives null just
    // as an unknown name does.
    EXPECT_EQ(action("<CallFunc func='done'/>", {{"done", empty}}), nullptr);
}

TEST_F(ActionDocumentsTest, TheCallbackIsCopiedIntoTheAction) {
    int calls = 0;
    {
        // This map is gone before any time passes, so the later call can only work if the action
        // holds its own copy. The counter lives outside the block because the callback keeps a
        // reference to it.
        ActionCallbacks callbacks = {{"done", [&calls] { ++calls; }}};
        run("<Action><Sequence><Delay duration='0.1'/><CallFunc func='done'/></Sequence></Action>", callbacks);
    }
    advance(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionDocumentsTest, AnActionSetAnimatesTheNamedDescendantsAndSkipsUnknownIds) {
    // The target sits two levels below the node that runs the set, so a search among direct
    // children alone would not find it.
    Node* holder = Node::create();
    node()->addChild(holder);
    Node* target = Node::create();
    target->setName("target");
    holder->addChild(target);
    Node* other = Node::create();
    other->setName("other");
    node()->addChild(other);
    // Attributes of the ActionSet and entries without a nodeId apply to the node that runs it. An
    // entry whose nodeId matches nothing is skipped whole, both its start state and its actions.
    run("<ActionSet rotate='5'>"
        "  <Action nodeId='nobody' scale='9'><Place pos='1,1'/></Action>"
        "  <Action nodeId='target' opacity='10'><Place pos='30,40'/></Action>"
        "  <Action><Place pos='7,8'/></Action>"
        "</ActionSet>");
    EXPECT_EQ(node()->getRotation(), 5.0f);
    EXPECT_EQ(target->getOpacity(), 10) << "the start state applies at once";
    step();
    EXPECT_EQ(target->getPosition(), Vec2(30, 40));
    EXPECT_EQ(node()->getPosition(), Vec2(7, 8));
    EXPECT_EQ(other->getPosition(), Vec2(0, 0));
    // The scale of 9 belongs to the unknown id and must not fall back on the running node.
    EXPECT_EQ(node()->getScale(), 1.0f);
}

TEST_F(ActionDocumentsTest, TheStartStateAppliesInItsOrder) {
    Node* child = Node::create();
    node()->addChild(child);
    // Gives stopAll something to stop; otherwise the count of running actions checked below would
    // be 0 anyway.
    node()->runAction(engine::RotateBy::create(10, 360));
    node()->setPosition(5, 5);
    // Several attributes touch the same property, so their order shows: scale sets both axes to 2
    // and scaleY then lifts y to 3, and move adds (1, 2) to pos. With move first, pos would
    // overwrite it and leave (10, 20). The anchor gives x only, so y stays 0.
    run("<Action size='100,50' scale='2' scaleY='3' pos='10,20' anchor='0.5' move='1,2' rotate='30' "
        "opacity='300' cascadeOpacity='true' visible='yes' stopAll='true'/>");
    EXPECT_EQ(node()->getContentSize(), engine::Size(100, 50));
    EXPECT_EQ(node()->getScaleX(), 2.0f);
    EXPECT_EQ(node()->getScaleY(), 3.0f);
    EXPECT_EQ(node()->getPosition(), Vec2(11, 22)) << "\"move\" after \"pos\"";
    EXPECT_EQ(node()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(node()->getRotation(), 30.0f);
    // 300 is clamped to the top of the range; the -20 in the next run is clamped to 0.
    EXPECT_EQ(node()->getOpacity(), 255);
    EXPECT_TRUE(child->isCascadeOpacityEnabled());
    EXPECT_FALSE(node()->isVisible()) << "only \"true\" shows";
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);

    run("<Action opacity='-20' visible='True'/>");
    EXPECT_EQ(node()->getOpacity(), 0);
    // "True" counts as true as well, whereas "yes" above hid the node.
    EXPECT_TRUE(node()->isVisible());
    zorvan::runActionWithJson(nullptr, zorvan::xmlDataToJson("<Action pos='1,1'/>", json()), {});  // no node: nothing
}

TEST_F(ActionDocumentsTest, AClippingNodeAnimatesItsStencil) {
    Node* stencil = Node::create();
    auto* clip = engine::ClippingNode::create(stencil);
    scene()->addChild(clip);
    // The document runs on the clipping node, but its actions land on the stencil; the last check
    // shows that the clipping node itself has not moved.
    run(clip, "<Action><MoveTo duration='0' pos='20,30'/></Action>");
    run(clip, "<ActionSet><Action><FadeTo duration='0' opacity='300'/></Action></ActionSet>");
    // Set after the run and before the step, so the 255 read below can only come from the fade.
    stencil->setOpacity(0);
    step();
    EXPECT_EQ(stencil->getPosition(), Vec2(20, 30));
    EXPECT_EQ(stencil->getOpacity(), 255) << "clamped, not wrapped to 44";
    EXPECT_EQ(clip->getPosition(), Vec2(0, 0));
}

TEST_F(ActionDocumentsTest, AMalformedDocumentStopsSilentlyAndStartedActionsGoOn) {
    Node* late = Node::create();
    late->setName("late");
    node()->addChild(late);
    // Three entries in order: one good, one that is broken below, and one that would show if the
    // set went on after the error.
    json document = zorvan::xmlDataToJson(
        "<ActionSet>"
        "  <Action><MoveBy duration='1' offset='100,0'/></Action>"
        "  <Action><Delay duration='1'/></Action>"
        "  <Action nodeId='late'><Place pos='5,5'/></Action>"
        "</ActionSet>",
        json());
    // A child list must be a list; getChildren throws DocumentError for text. The error arises in
    // the second entry, when the first one's move has already started, and that move still covers
    // its full 100.
    document["children"][1]["children"] = "not a list";
    zorvan::runActionWithJson(node(), document, {});
    advance(1.0f);
    EXPECT_EQ(node()->getPosition(), Vec2(100, 0));
    EXPECT_EQ(late->getPosition(), Vec2(0, 0)) << "the entries after the error do not run";

    // Wrong shapes from the root down to the children. Nothing is compared: the test holds as long
    // as no exception leaves the runner.
    for (const json& odd : {json(nullptr), json("Action"), json::array(), json{{"type", "Wobble"}},
                            json{{"type", "ActionSet"}, {"children", {1, 2}}}, json{{"type", "Action"}}}) {
        zorvan::runActionWithJson(node(), odd, {});
    }
}

TEST_F(ActionDocumentsTest, AnimateKeepsATenthOfASecondPerFrameWithoutDelay) {
    // Registers frames under the names that the pattern gives for 1 to 3.
    for (int i = 1; i <= 3; ++i)
        engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("fx/spark_" + std::to_string(i) + ".png", {8, 8});
    auto* plain = dynamic_cast<engine::Animate*>(action("<Animate src='fx/spark_%d.png' start='1' end='3'/>"));
    ASSERT_NE(plain, nullptr);
    // Three frames at 0.1 s each.
    EXPECT_FLOAT_EQ(plain->getDuration(), 0.3f);
    auto* slow = dynamic_cast<engine::Animate*>(
        action("<Animate src='fx/spark_%d.png' start='1' end='3' delay='0.2' loops='2'/>"));
    ASSERT_NE(slow, nullptr);
    // 3 frames * 0.2 s * 2 loops = 1.2 s.
    EXPECT_FLOAT_EQ(slow->getDuration(), 1.2f);
}

TEST_F(ActionDocumentsTest, EveryActionTypeBuilds) {
    // One element for each type name, with the attributes it is built from. Animate builds even
    // with no start, end or delay.
    const char* elements[] = {
        "<Sequence><Delay duration='1'/></Sequence>",
        "<Spawn><Delay duration='1'/></Spawn>",
        "<MoveTo duration='1' pos='1,1'/>",
        "<MoveBy duration='1' offset='1,1'/>",
        "<Place pos='1,1'/>",
        "<Scale duration='1' value='2'/>",
        "<FadeIn duration='1'/>",
        "<FadeOut duration='1'/>",
        "<FadeTo duration='1' opacity='9'/>",
        "<TintTo duration='1' color='#FF0000'/>",
        "<RotateBy duration='1' angle='9'/>",
        "<RotateTo duration='1' angle='9'/>",
        "<Delay duration='1'/>",
        "<CallFunc func='f'/>",
        "<RemoveSelf/>",
        "<Show/>",
        "<Hide/>",
        "<ResizeTo duration='1' size='9,9'/>",
        "<Animate src='f%d'/>",
        "<BezierTo duration='1' c1='1,1' c2='2,2' end='3,3'/>",
    };
    // The callback is passed to every element but matters only to CallFunc, which would be null
    // without a match for "f".
    for (const char* element : elements) EXPECT_NE(action(element, {{"f", [] {}}}), nullptr) << element;
}

TEST_F(ActionDocumentsTest, TheActionsReachTheNode) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    engine::RefPtr<Node> kept = Node::create();  // RemoveSelf takes the parent's reference
    Node* child = kept.get();
    parent->addChild(child);
    run(child,
        "<Action><Sequence><TintTo duration='0' color='#102030'/><RotateTo duration='0' angle='90'/>"
        "<ResizeTo duration='0' size='30,40'/><FadeOut duration='0'/><BezierTo duration='0' c1='0,0' c2='0,0' "
        "end='9,9'/><RemoveSelf/></Sequence></Action>");
    // Six instant actions stand in a row. The time leaves room for several steps, so the test does
    // not depend on how many of them one step finishes.
    advance(0.2f);
    EXPECT_EQ(child->getColor(), engine::Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(child->getRotation(), 90.0f);
    EXPECT_EQ(child->getContentSize(), engine::Size(30, 40));
    EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_EQ(child->getPosition(), Vec2(9, 9));
    // RemoveSelf comes last in the sequence, so the values checked above were set while the node
    // still had its parent.
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(ActionDocumentsTest, ScaleDocumentsScaledByAFactor) {
    const std::string name = document("anim/pop",
                                      "<Action scale='0.5'><Sequence><Scale duration='0' x='2'/>"
                                      "<Delay duration='0.1'/><Scale duration='0' x='1' y='4'/></Sequence></Action>");
    // The factor multiplies the start scale and every Scale target: 0.5 * 2 = 1 at once, then 2 *
    // 2 = 4 for x, and at the end 1 * 2 = 2 for x and 4 * 2 = 8 for y.
    zorvan::runScaleActionWithXml(node(), (writableDir() / name).string(), 2.0f, {});
    EXPECT_EQ(node()->getScale(), 1.0f);
    // One step finishes the first Scale only; the Delay holds back the second until the advance
    // below.
    step();
    EXPECT_EQ(node()->getScaleX(), 4.0f);
    EXPECT_EQ(node()->getScaleY(), 2.0f) << "an absent y is 1 times the factor";
    advance(0.2f);
    EXPECT_EQ(node()->getScaleX(), 2.0f);
    EXPECT_EQ(node()->getScaleY(), 8.0f);
}

TEST_F(ActionDocumentsTest, TranslateDocumentsEndWhereAsked) {
    const std::string name =
        document("anim/slide",
                 "<Action><Sequence><MoveBy duration='0.1' offset='30,5'/>"
                 "<MoveBy duration='0.1' offset='999,0'/><Delay duration='0.1'/></Sequence></Action>");
    // The start position applies at once. Of the end position only x counts: 10 + 30 from the
    // first move leaves 70 to reach 110, and the 999 of the second move does not show. y just
    // follows the document, 20 + 5 = 25, not the 70 asked for.
    zorvan::runTranslateXActionWithXml(node(), (writableDir() / name).string(), Vec2(10, 20), Vec2(110, 70), {});
    EXPECT_EQ(node()->getPosition(), Vec2(10, 20));
    advance(0.5f);
    EXPECT_EQ(node()->getPosition(), Vec2(110, 25));

    node()->stopAllActions();
    // The same with the axes exchanged: y ends at the 100 asked for, while x keeps the 30 of the
    // first move and again nothing of the 999.
    zorvan::runTranslateYActionWithXml(node(), (writableDir() / name).string(), Vec2(0, 0), Vec2(0, 100), {});
    advance(0.5f);
    EXPECT_EQ(node()->getPosition(), Vec2(30, 100));
}

TEST_F(ActionDocumentsTest, RunnersLoadTheDocumentWithParameters) {
    const std::string name =
        (writableDir() / document("anim/fall", "<Action pos='${x},0'><Delay duration='${d}'/></Action>")).string();
    // The parameters are filled in before the attributes are read, so ${x} gives the position 42
    // at once and the Delay is the one running action.
    zorvan::runActionWithXml(node(), name, json{{"x", "42"}, {"d", "0.5"}});
    EXPECT_EQ(node()->getPosition(), Vec2(42, 0));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
    // A file that does not exist must pass without an exception. The callbacks type is written out
    // because the third argument can also be JSON parameters, and empty braces would fit both.
    zorvan::runActionWithXml(node(), name + "_missing", ActionCallbacks());
    EXPECT_EQ(zorvan::createActionWithXml(name, {}), nullptr) << "the root is not an action element";
    // runAction takes an action element directly, without an Action element around it, so the
    // Place needs a step to show.
    zorvan::runAction(node(), zorvan::xmlDataToJson("<Place pos='3,3'/>", json()), {});
    step();
    EXPECT_EQ(node()->getPosition(), Vec2(3, 3));
}

}  // namespace
