/*
 * Follows the loading overlay that AdManager puts on the scene while a rewarded video is on its
 * way. The desktop Java side plays the video on simulated time, so advancing the clock moves each
 * test through request, start and end. The overlay has to vanish both when the video starts and
 * when it fails, and the listener must hear exactly one outcome.
 */
#include "framework/ui/scenes/LoadingLayer.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "services/AdManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingAdListener.h"

#include <gmock/gmock.h>

namespace {

using host::DesktopFenwa;
using zorvan::exp::LoadingLayer;

// The ad manager's loading step against the desktop Java side's simulated videos: they start 0.5 s after
// the request and end 1 s later.
class AdLoadingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        AdManager::shared()->addAdListener(&listener);
    }
    void TearDown() override {
        // The manager is shared and holds a pointer to this fixture's member, which must be
        // withdrawn before the fixture is destroyed.
        AdManager::shared()->removeAdListener(&listener);
        EngineTest::TearDown();
    }
    // Looks the overlay up anew on each call, so null tells that it has left the scene.
    LoadingLayer* overlay() { return dynamic_cast<LoadingLayer*>(scene()->getChildByName(LoadingLayer::kNodeName)); }

    testing_support::RecordingAdListener listener;
};

TEST_F(AdLoadingTest, OverlayCoversTheWaitUntilTheVideoStarts) {
    AdManager::shared()->showRewarded(9);
    LoadingLayer* layer = overlay();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getContent(), nullptr);
    // At 0.4 s the video has not begun. The next two calls reach 0.6 s and 0.9 s, past its start
    // at 0.5 s, and the last one reaches 1.9 s, past its end at 1.5 s.
    advance(0.4f, 0.1f);
    EXPECT_EQ(layer->getContent()->getOpacity(), 0) << "a ready video: the content waits 1.5 s";
    advance(0.2f, 0.1f);  // the video has started
    advance(0.3f, 0.1f);
    EXPECT_EQ(overlay(), nullptr);
    advance(1.0f, 0.1f);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"received 9"});
}

TEST_F(AdLoadingTest, FailedVideoDismissesTheOverlayAndTellsThePlayer) {
    DesktopFenwa::shared()->setRewardOutcome(DesktopFenwa::RewardOutcome::Fail);
    AdManager::shared()->showRewarded(9);
    ASSERT_NE(overlay(), nullptr);
    advance(1.0f, 0.1f);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"failed 9"});
    // The message key in the log stands for the notice shown to the player.
    EXPECT_TRUE(logs().contains("FENWA_AD_NOT_LOAD"));
}

}  // namespace
