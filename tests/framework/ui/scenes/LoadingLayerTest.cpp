/*
 * Checks the loading overlay, which is reached through the static calls show and dismiss. A show
 * call puts one named node on the current scene, or on the incoming one during a transition; a
 * repeated call hands back the same node. The dimming starts at once and the content fades in
 * after the delay, so the tests step through both on one clock. The last part of each check is
 * often the removal, which follows 0.2 s after dismiss.
 */
#include "framework/ui/scenes/LoadingLayer.h"

#include "engine/render/Label.h"
#include "engine/scene/TransitionScene.h"
#include "tests/framework/ui/scenes/SceneFixture.h"
#include "tests/support/RenderFixtures.h"

#include <gmock/gmock.h>

namespace {

using ::testing::IsEmpty;
using zorvan::exp::LoadingLayer;

class LoadingLayerTest : public scene_test::SceneFixture {
protected:
    // Finds overlays by node name among the direct children, so one that is fading out still
    // counts.
    int overlays(engine::Node* parent) {
        int count = 0;
        for (engine::Node* child : parent->getChildren()) count += child->getName() == LoadingLayer::kNodeName;
        return count;
    }
};

TEST_F(LoadingLayerTest, OneOverlayPerSceneAndOneDismissRemovesIt) {
    LoadingLayer* first = LoadingLayer::show("Signing in", 0.0f);
    ASSERT_NE(first, nullptr);
    // The second show reuses the first overlay instead of stacking another, which is why a single
    // dismiss is enough below.
    EXPECT_EQ(LoadingLayer::show(0.0f), first);
    EXPECT_EQ(overlays(scene()), 1);
    EXPECT_EQ(first->getLocalZOrder(), 1001);
    ASSERT_NE(first->getContent(), nullptr);
    auto* label = zorvan::findChildById<engine::Label>(first->getContent(), "label_desc");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Signing in");

    LoadingLayer::dismiss();
    step(0.1f);
    EXPECT_EQ(overlays(scene()), 1) << "fading out";
    step(0.1f);
    // The two steps of 0.1 s finish the fade; one more frame lets the removal take place.
    step();
    EXPECT_EQ(overlays(scene()), 0);
    LoadingLayer::dismiss();  // none left: nothing happens
}

TEST_F(LoadingLayerTest, DimsAtOnceAndShowsTheContentAfterTheDelay) {
    LoadingLayer* layer = LoadingLayer::show(1.5f);
    engine::Node* content = layer->getContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(content->getOpacity(), 0) << "the layout's root starts transparent";
    step(0.2f);
    EXPECT_EQ(layer->getOpacity(), 102) << "the screen dims in 0.2 s";
    // The clock is at 0.2 + 1.2 = 1.4 s, just short of the 1.5 s delay: the fade-in action is
    // already attached but has changed nothing.
    advance(1.2f, 0.1f);
    EXPECT_EQ(content->getOpacity(), 0);
    ASSERT_NE(content->getActionByTag(LoadingLayer::kFadeInTag), nullptr);
    // At 1.7 s the fade is under way, and at 1.9 s it is complete.
    advance(0.3f, 0.1f);
    EXPECT_GT(content->getOpacity(), 0);
    advance(0.2f, 0.1f);
    EXPECT_EQ(content->getOpacity(), 255);
}

TEST_F(LoadingLayerTest, DismissBeforeTheDelayCancelsTheFadeIn) {
    // The reference keeps the layer readable after it has left the scene.
    engine::RefPtr<LoadingLayer> layer(LoadingLayer::show(1.5f));
    engine::Node* content = layer->getContent();
    advance(0.5f, 0.1f);
    LoadingLayer::dismiss();
    EXPECT_EQ(content->getActionByTag(LoadingLayer::kFadeInTag), nullptr);
    EXPECT_TRUE(layer->isCascadeOpacityEnabled());
    step(0.1f);
    // Half of the 0.2 s fade has passed, so half of 102 is left.
    EXPECT_EQ(layer->getOpacity(), 51);
    step(0.1f);
    step();
    EXPECT_EQ(layer->getParent(), nullptr) << "gone 0.2 s after the dismiss";
    EXPECT_EQ(content->getOpacity(), 0) << "the content never faded in";
}

TEST_F(LoadingLayerTest, OverlayBlocksTouchesAndTheBackKey) {
    int clicks = 0;
    sceneButton(clicks);
    LoadingLayer::show(0.0f);
    // No frame runs between show and the tap: the overlay has to block from the moment it is
    // added.
    tap({375, 667});
    key(engine::KeyCode::Back);
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(LoadingLayerTest, MissingContentLayoutStillDimsAndBlocks) {
    // A layout path that yields no content must cost only the content; the dimming, the blocking
    // and the removal work as before.
    LoadingLayer::setContentLayout("fenwa/layout/missing.xml");
    int clicks = 0;
    sceneButton(clicks);
    LoadingLayer* layer = LoadingLayer::show("x", 0.5f);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContent(), nullptr);
    step(0.2f);
    EXPECT_EQ(layer->getOpacity(), 102);
    tap({375, 667});
    EXPECT_EQ(clicks, 0);
    LoadingLayer::dismiss();
    advance(0.3f, 0.1f);
    EXPECT_EQ(overlays(scene()), 0);
}

TEST_F(LoadingLayerTest, OverlayGoesOnTheIncomingSceneOfATransition) {
    engine::Scene* incoming = engine::Scene::create();
    director()->replaceScene(engine::TransitionScene::create(2.0f, incoming));
    step();
    LoadingLayer* layer = LoadingLayer::show(0.0f);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), incoming);
    engine::Director::resetForTest();
    EXPECT_EQ(LoadingLayer::show(0.0f), nullptr) << "no scene: nothing is shown";
    // Dismissing without a scene has to be harmless too.
    LoadingLayer::dismiss();
}

}  // namespace
