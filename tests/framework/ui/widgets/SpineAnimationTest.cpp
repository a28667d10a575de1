/*
 * Drives spine nodes frame by frame and checks which animation plays on a track, when the next one
 * starts and who hears about completions. The fixture writes a small skeleton before the test body
 * runs; the bodies build a node in the scene, start animations and advance time in steps of kDt.
 * Two helpers turn those steps into seconds by watching the track's current entry. The random
 * sequence is a cycle: an animation completes, the timer random_play runs for the pause, then a
 * new entry takes the track.
 */
#include "framework/ui/widgets/SpineAnimation.h"

#include "engine/render/TextureCache.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/PellwickSpine.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/WidgetFixtures.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::EngineTest;
using zorvan::SpineAnimation;

// Step length in seconds. The animations are whole numbers of steps long (idle 20, jump 10, blink
// 5), and measured times are good to about one step.
constexpr float kDt = 0.05f;

class SpineAnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests depend on these lengths: blink must end well before an idle on another track,
        // and 1.1 s of play must hold exactly one full idle.
        testing_support::writeSkeleton(writableDir() / "spine/hero",
                                       {{"idle", 1.0f}, {"jump", 0.5f}, {"blink", 0.25f}});
    }
    SpineAnimation* makeHero() { return zorvan::make<SpineAnimation>(scene(), "spine/hero.json", ""); }

    /// Steps until the track shows an entry other than `previous`; the seconds that took, or -1 after `limit`.
    float secondsUntilNewEntry(SpineAnimation* node, int track, float limit) {
        // The reference keeps the old entry alive while stepping. Without it the entry could be
        // freed and a new one placed at the same address, and the pointer comparison would miss
        // the change.
        engine::RefPtr<engine::TrackEntry> previous = node->getSkeleton()->getCurrent(track);
        // Half a step of slack absorbs rounding in the running sum, so the step that lands on the
        // limit still counts: a limit of 4 allows 80 steps. The earliest answer is kDt, so a
        // negative result can only mean that nothing changed.
        for (float t = kDt; t <= limit + kDt / 2; t += kDt) {
            step(kDt);
            if (node->getSkeleton()->getCurrent(track) != previous.get())
                return t;
        }
        return -1.0f;
    }
    /// Steps until the animation on the track has completed; the seconds that took.
    float secondsUntilComplete(SpineAnimation* node, int track) {
        // The track must hold an entry, as it is dereferenced at once. An entry that has already
        // completed gives 0 without a step, and the 10 s cap ends the loop if it never completes.
        float t = 0.0f;
        while (node->getSkeleton()->getCurrent(track)->getCompletedLoops() == 0 && t < 10.0f) {
            step(kDt);
            t += kDt;
        }
        return t;
    }
};

TEST_F(SpineAnimationTest, AtlasSharesTheSkeletonsNameUpToItsLastDot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b.c.json", "a/b.c.atlas"}, {"spine/cat.json", "spine/cat.atlas"}, {"spine/cat.skel", "spine/cat.atlas"},
        {"hero", "hero.atlas"},        {"dir.v2/hero", "dir.atlas"},  // the last dot, wherever it stands
    };
    for (const auto& [skeleton, atlas] : cases) EXPECT_EQ(SpineAnimation::atlasPathFor(skeleton), atlas) << skeleton;

    // An empty atlas is derived: a skeleton with a dot in its name loads its own atlas.
    testing_support::writeSkeleton(writableDir() / "a/b.c", {{"idle", 1.0f}});
    SpineAnimation* node = zorvan::make<SpineAnimation>(scene(), "a/b.c.json", "");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildrenCount(), 1u);
    EXPECT_EQ(node->getChildren()[0], node->getSkeleton());
    EXPECT_TRUE(node->getSkeleton()->hasAnimation("idle"));
}

TEST_F(SpineAnimationTest, InitFailsForOtherEndingsAndMissingFiles) {
    testing_support::writeTextFile(writableDir() / "spine/lonely.json", "{\"bones\": []}");  // no atlas beside it
    struct Case {
        const char* skeleton;
        const char* atlas;
        const char* why;
    };
    // The atlas in the last row exists, so it cannot be the reason for that failure; the log line
    // checked at the end tells the refused format from a file that is merely missing.
    const Case cases[] = {
        {"spine/hero.png", "", "neither .json nor .skel"},
        {"spine/hero", "spine/hero.atlas", "no ending at all"},
        {"spine/missing.json", "", "no skeleton file"},
        {"spine/lonely.json", "", "no atlas file"},
        {"spine/hero.json", "spine/other.atlas", "a named atlas that is missing"},
        {"spine/hero.skel", "spine/hero.atlas", "the compact format"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zorvan::make<SpineAnimation>(scene(), c.skeleton, c.atlas), nullptr) << c.why;
    }
    EXPECT_EQ(scene()->getChildrenCount(), 0u);  // nothing half-made was attached
    EXPECT_TRUE(logs().contains("binary skeletons are not supported"));
}

TEST_F(SpineAnimationTest, RandomPausesFollowTheIntervalAndNeverReachTheMaximum) {
    struct Case {
        int minInterval;
        int maxInterval;
        std::vector<float> allowed;
    };
    // The upper bound is excluded unless both bounds are equal: 2..5 may give 2, 3 or 4, 0..1
    // gives only 0, and 2..2 still gives 2.
    const Case cases[] = {
        {2, 2, {2.0f}},
        {0, 1, {0.0f}},
        {2, 5, {2.0f, 3.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        SpineAnimation* node = makeHero();
        node->randomAnimation(0, {"jump", "blink"}, c.minInterval, c.maxInterval);
        for (int cycle = 0; cycle < 12; ++cycle) {
            const std::string playing = node->getSkeleton()->getCurrent(0)->getAnimationName();
            EXPECT_TRUE(playing == "jump" || playing == "blink") << playing;
            secondsUntilComplete(node, 0);
            // Counted from the step in which the completion was seen. The limit of 6 lies above
            // the longest allowed pause of 4, so -1 means that the sequence stopped.
            const float pause = secondsUntilNewEntry(node, 0, 6.0f);
            ASSERT_GE(pause, 0.0f) << "no next animation after " << c.minInterval << ".." << c.maxInterval;
            // Matching has a tolerance of one and a half steps, 0.075 s, far less than the whole
            // second between two allowed pauses, so a wrong pause cannot pass as its neighbour.
            bool matches = false;
            // The timer fires on the first step at or after the pause; a zero pause fires on the next step.
            for (float allowed : c.allowed) matches = matches || std::fabs(pause - std::max(allowed, kDt)) < 1.5f * kDt;
            EXPECT_TRUE(matches) << "pause " << pause << " for " << c.minInterval << ".." << c.maxInterval;
        }
        node->removeFromParent();
    }
}

TEST_F(SpineAnimationTest, RandomSequenceIgnoresOtherTracksAndEndsWhenTheListenerIsReplaced) {
    SpineAnimation* node = makeHero();
    // Equal bounds fix the pause at 3 s, which makes the time limits further down reliable.
    node->randomAnimation(1, {"idle"}, 3, 3);
    node->setAnimation(0, "blink", false);
    advance(0.5f, kDt);  // blink on track 0 has completed, idle on track 1 has not
    EXPECT_FALSE(node->getSkeleton()->isScheduled("random_play"));
    // 1.1 s in total, just past the end of the 1 s idle, so the pause has only begun.
    advance(0.6f, kDt);
    EXPECT_TRUE(node->getSkeleton()->isScheduled("random_play"));

    // A new idle plays after the pause; replacing the listener during it ends the sequence at its end.
    EXPECT_GE(secondsUntilNewEntry(node, 1, 4.0f), 0.0f);
    // The new idle is already playing when the listener is swapped. Its completion goes to the new
    // listener alone, so no timer is started, and 5 s without a new entry outlasts the 3 s pause
    // that would have followed.
    std::vector<std::string> completed;
    node->setOnCompleteCallback([&](const std::string& name) { completed.push_back(name); });
    advance(1.1f, kDt);
    EXPECT_EQ(completed, std::vector<std::string>{"idle"});
    EXPECT_FALSE(node->getSkeleton()->isScheduled("random_play"));
    EXPECT_LT(secondsUntilNewEntry(node, 1, 5.0f), 0.0f);

    // An empty callback makes completions do nothing.
    node->setOnCompleteCallback(nullptr);
    node->setAnimation(1, "blink", false);
    advance(0.5f, kDt);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(SpineAnimationTest, RandomSequencePausesOffTheStage) {
    SpineAnimation* node = makeHero();
    // Taking the node off the scene drops the parent's reference, so the test holds its own until
    // the release at the end.
    node->retain();
    node->randomAnimation(0, {"jump"}, 2, 2);
    secondsUntilComplete(node, 0);
    engine::RefPtr<engine::TrackEntry> first = node->getSkeleton()->getCurrent(0);
    advance(1.0f, kDt);
    // Removed without cleanup, the pending timer stays but does not count. The 2 s pause has used
    // 1.0 s here; the 5 s off the scene add nothing, 0.9 s more makes 1.9 and the old entry stays,
    // and another 0.2 s passes 2.
    node->removeFromParentAndCleanup(false);
    advance(5.0f, kDt);
    EXPECT_EQ(node->getSkeleton()->getCurrent(0), first.get());
    scene()->addChild(node);
    advance(0.9f, kDt);
    EXPECT_EQ(node->getSkeleton()->getCurrent(0), first.get());
    advance(0.2f, kDt);
    EXPECT_NE(node->getSkeleton()->getCurrent(0), first.get());
    node->release();
}

TEST_F(SpineAnimationTest, RandomAnimationWithoutNamesStartsNothing) {
    SpineAnimation* node = makeHero();
    node->setAnimation(0, "idle", true);
    std::vector<std::string> completed;
    node->setOnCompleteCallback([&](const std::string& name) { completed.push_back(name); });
    node->randomAnimation(0, {}, 1, 2);
    EXPECT_EQ(node->getSkeleton()->getCurrent(0)->getAnimationName(), "idle");
    // Long enough for one pass of the looping idle and too short for a second, hence exactly one
    // name.
    advance(1.1f, kDt);
    EXPECT_EQ(completed, std::vector<std::string>{"idle"});  // the listener was left in place
    EXPECT_TRUE(logs().contains("random animation without names"));
}

TEST_F(SpineAnimationTest, SkinAttachmentColourAndTextureRelease) {
    SpineAnimation* node = makeHero();
    node->setSkin("gold");
    EXPECT_EQ(node->getSkeleton()->getSkin(), "gold");
    node->setAttachment("body", "open");
    EXPECT_EQ(node->getSkeleton()->getAttachment("body"), "open");

    node->setColor({10, 20, 30});
    EXPECT_EQ(node->getSkeleton()->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(node->getColor(), (engine::Color3B{10, 20, 30}));

    // The page name is read first, as it is the key for looking the texture up in the shared cache
    // before and after the release.
    const std::string page = node->getSkeleton()->getAtlasPages().at(0);
    ASSERT_NE(engine::TextureCache::shared()->getTextureForKey(page), nullptr);
    node->forceReleaseTexture();
    EXPECT_EQ(engine::TextureCache::shared()->getTextureForKey(page), nullptr);
}

}  // namespace
