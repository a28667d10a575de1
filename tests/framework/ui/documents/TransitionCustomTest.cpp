/*
 * Drives scene changes whose movement comes from XML documents, with one part for the incoming
 * scene and one for the outgoing. While a change runs, the director's running scene is the
 * transition itself, and the incoming scene takes over in the step after the document has called
 * "finish". Without that call a time limit ends the change. The scenes write their enter and exit
 * events to a shared journal, which lets the tests check the order. Dialogs kept across a change
 * and dialogs opened during one are covered too.
 */
#include "framework/ui/documents/TransitionCustom.h"

#include "framework/ui/scenes/SceneTemplates.h"
#include "tests/framework/ui/scenes/JournalScene.h"
#include "tests/framework/ui/scenes/SceneFixture.h"
#include "tests/support/RenderFixtures.h"

#include <gmock/gmock.h>

namespace {

using engine::Vec2;
using scene_test::PanelDialog;
using ::testing::ElementsAre;
using zorvan::TransitionCustom;

using StageScene = scene_test::JournalScene;
using BrokenScene = scene_test::FailingScene;

class TransitionCustomTest : public scene_test::SceneFixture {
protected:
    // The journal is connected before the first scene is made, and it is cleared after the step
    // that brings that scene in, so a test sees only the events of its own change.
    void SetUp() override {
        SceneFixture::SetUp();
        StageScene::journal = &journal;
        outgoing = zorvan::replaceSceneWithoutAnim<StageScene>();
        outgoing->name = "old";
        step();
        journal.clear();
    }
    void TearDown() override {
        // The scenes hold a static pointer to a member of this fixture, so it is reset before the
        // base class tears down.
        StageScene::journal = nullptr;
        SceneFixture::TearDown();
    }
    /// A transition document in the writable directory, found before the assets.
    void document(const std::string& name, const std::string& xml) {
        testing_support::writeTextFile(writableDir() / (name + ".xml"), xml);
    }
    /// The in part slides the scene in by one visible width over `seconds`, then calls "finish".
    static std::string slideIn(float seconds, const std::string& rootAttributes = "") {
        // 100% is the visible width of 750, so the incoming scene starts at -750. The out part
        // calls "finish" at once, yet the change still lasts as long as the slide.
        return "<Transition " + rootAttributes + "><SceneIn><Action><Sequence><MoveBy duration=\"" +
               std::to_string(seconds) + "\" offset=\"100%,0\"/><CallFunc func=\"finish\"/></Sequence></Action>" +
               "</SceneIn><SceneOut><Action><CallFunc func=\"finish\"/></Action></SceneOut></Transition>";
    }
    // Null as soon as an ordinary scene runs, so it also tells whether a change is still going on.
    engine::TransitionScene* transition() {
        return dynamic_cast<engine::TransitionScene*>(director()->getRunningScene());
    }

    std::vector<std::string> journal;
    StageScene* outgoing = nullptr;
};

TEST_F(TransitionCustomTest, IncomingSceneSlidesInAndTheChangeWaitsForFinish) {
    document("trans/test_slide", slideIn(0.4f));
    auto* incoming = zorvan::replaceSceneWithAnim<StageScene>("trans/test_slide");
    ASSERT_NE(incoming, nullptr);
    incoming->name = "new";
    // A step of no length puts the transition in place without moving time, so the start position
    // can be seen.
    step(0.0f);
    ASSERT_NE(transition(), nullptr);
    EXPECT_EQ(incoming->getPosition(), Vec2(-750, 0));
    EXPECT_TRUE(transition()->isInSceneOnTop()) << "without the attribute the incoming scene is on top";
    // The length comes from the document's actions, not from the transition's own duration.
    EXPECT_FLOAT_EQ(transition()->getDuration(), 0.0f);
    step(0.2f);
    // 0.2 of 0.4 s is half the way from -750 to 0.
    EXPECT_FLOAT_EQ(incoming->getPositionX(), -375);
    step(0.2f);
    EXPECT_EQ(incoming->getPosition(), Vec2(0, 0));
    EXPECT_NE(transition(), nullptr) << "finish was called in this step; the swap comes at the next";
    step();
    EXPECT_EQ(director()->getRunningScene(), incoming);
    EXPECT_THAT(journal, ElementsAre("old exit start", "new enter", "old exit", "old cleanup", "new enter done"))
        << "one enter of the incoming scene, its enter done after finish";
}

TEST_F(TransitionCustomTest, KeptDialogsMoveAtTheStartWhenTheIncomingSceneIsOnTop) {
    struct Case {
        const char* name;
        const char* rootAttributes;
        bool movesAtStart;
    };
    const Case cases[] = {
        {"incoming on top", "", true},
        {"isInSceneOnTop True", "isInSceneOnTop=\"True\"", true},
        {"outgoing on top", "isInSceneOnTop=\"false\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new outgoing scene, as the previous one ended on its incoming scene.
        auto* from = zorvan::replaceSceneWithoutAnim<StageScene>();
        step();
        auto* dialog = zorvan::show<PanelDialog>(false, true);
        engine::RefPtr<PanelDialog> keep(dialog);  // a dialog left behind would go with the old scene
        dialog->setKeepDuringTransition();
        advance(0.5f);
        // The in part keeps the scene in place (pos 0,0), as an on-top document must for kept dialogs.
        document("trans/test_keep", std::string("<Transition ") + c.rootAttributes +
                                        "><SceneIn pos=\"0,0\"><Action><Sequence><Delay duration=\"0.3\"/>"
                                        "<CallFunc func=\"finish\"/></Sequence></Action></SceneIn></Transition>");
        auto* incoming = zorvan::replaceSceneWithAnim<StageScene>("trans/test_keep");
        step(0.0f);
        EXPECT_EQ(transition()->isInSceneOnTop(), c.movesAtStart);
        // With the incoming scene on top the dialog has already changed parents here; otherwise it
        // stays with the old scene until the change is over.
        EXPECT_EQ(dialog->getParent(), c.movesAtStart ? incoming : from);
        advance(0.35f);
        EXPECT_EQ(director()->getRunningScene(), incoming);
        EXPECT_EQ(dialog->getParent(), incoming);
        EXPECT_EQ(dialog->getLocalZOrder(), 500);
        EXPECT_EQ(dialog->convertToWorldSpace(Vec2::ZERO), Vec2(0, 0)) << "the same spot on screen";

        int below = 0;
        // The button lies in the incoming scene at the very point that is tapped, so it would
        // count the tap if the moved dialog let it through.
        auto* button = zorvan::make<zorvan::FlatButton>(incoming);
        button->setContentSize({100, 60});
        button->setPosition(375, 667);
        button->setCallBack([&below] { ++below; });
        tap({375, 667});
        EXPECT_EQ(below, 0) << "still modal";
        EXPECT_EQ(dialog->clicks, 1);
        // Otherwise the dialog would still be in place when the next case begins.
        dialog->removeFromParent();
    }
}

TEST_F(TransitionCustomTest, MissingOrMalformedDocumentCompletesThroughTheTimeLimit) {
    // The first document has unclosed elements. The second is well formed and even calls "finish",
    // but its root is not Transition, so that call never comes.
    document("trans/test_bad", "<Transition><SceneIn>");
    document("trans/test_other",
             "<Animation><SceneIn><Action><CallFunc func=\"finish\"/></Action></SceneIn></Animation>");
    for (const char* name : {"trans/missing", "trans/test_bad", "trans/test_other"}) {
        SCOPED_TRACE(name);
        auto* incoming = zorvan::replaceSceneWithAnim<StageScene>(name);
        ASSERT_NE(incoming, nullptr);
        // The limit lies between the two advances: at 2.9 s the transition still runs, and by 3.2
        // s the incoming scene has taken over and the log has its entry.
        advance(2.9f, 0.1f);
        EXPECT_NE(transition(), nullptr) << "no part calls finish";
        advance(0.3f, 0.1f);
        EXPECT_EQ(director()->getRunningScene(), incoming);
        EXPECT_TRUE(logs().contains("[Director] transition did not finish"));
    }
}

TEST_F(TransitionCustomTest, SceneThatFailsToInitialiseLeavesTheRunningScene) {
    // A scene that fails to initialise gives null, and both forms of create refuse a null scene,
    // so the director keeps the scene it has.
    EXPECT_EQ(zorvan::replaceSceneWithAnim<BrokenScene>("trans/fade_in"), nullptr);
    EXPECT_EQ(TransitionCustom::create(nullptr, "trans/fade_in"), nullptr);
    EXPECT_EQ(TransitionCustom::create(nullptr, "anim/in", "anim/out", true), nullptr);
    step();
    EXPECT_EQ(director()->getRunningScene(), outgoing);
}

TEST_F(TransitionCustomTest, TwoActionDocumentsDriveATransitionWithoutADocument) {
    document("anim/test_in",
             "<Action pos=\"0,0\"><Sequence><Delay duration=\"0.2\"/><CallFunc func=\"finish\"/></Sequence></Action>");
    document("anim/test_out", "<Action><MoveBy duration=\"0.2\" offset=\"0,100\"/></Action>");
    auto* incoming = zorvan::create<StageScene>();
    // The last argument decides which scene is on top, as the attribute does in a transition
    // document. Only the in part calls "finish" here.
    director()->replaceScene(TransitionCustom::create(incoming, "anim/test_in", "anim/test_out", false));
    step(0.0f);
    EXPECT_FALSE(transition()->isInSceneOnTop());
    // Both parts last 0.2 s, so the outgoing scene has covered its 100 when "finish" is called;
    // the swap follows in the next step.
    advance(0.2f, 0.1f);
    EXPECT_EQ(outgoing->getPosition(), Vec2(0, 100));
    step();
    EXPECT_EQ(director()->getRunningScene(), incoming);
}

TEST_F(TransitionCustomTest, ShippedTransitionsBringTheSceneInWithinASecond) {
    for (const char* name : {"trans/home_game", "trans/home_to_classic", "trans/splash_to_game", "trans/fade_in"}) {
        SCOPED_TRACE(name);
        auto* incoming = zorvan::replaceSceneWithAnim<StageScene>(name);
        ASSERT_NE(incoming, nullptr);
        advance(1.0f, 0.1f);
        EXPECT_EQ(director()->getRunningScene(), incoming);
        EXPECT_EQ(incoming->getPosition(), Vec2(0, 0));
    }
    // Shows that each of these documents ended through its own "finish" and not through the time
    // limit.
    EXPECT_FALSE(logs().contains("[Director] transition did not finish"));
}

TEST_F(TransitionCustomTest, DialogShownDuringATransitionOpensOnTheIncomingScene) {
    document("trans/test_slide", slideIn(0.4f));
    auto* incoming = zorvan::replaceSceneWithAnim<StageScene>("trans/test_slide");
    step(0.0f);
    // The running scene is the transition at this moment, and a dialog attached to it would not
    // stay with the incoming scene.
    auto* dialog = zorvan::show<PanelDialog>(false, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), incoming);
    EXPECT_FALSE(zorvan::rebuildRunningScene()) << "the running scene is the transition";
}

}  // namespace
