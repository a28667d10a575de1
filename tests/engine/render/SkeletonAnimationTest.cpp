/*
 * Plays small hand-written skeletons through the engine's frame loop and checks what their data,
 * skins, tracks and listeners report. The fixture writes one JSON skeleton, its atlas and a page
 * picture before each test, and make() loads them and puts the node on the scene, where the step
 * calls move it forward. Callbacks append to local vectors or counters that the tests read after a
 * known stretch of 1/60 s frames, so the key times in the JSON and the times in the tests depend
 * on each other. Tests of odd data write their own JSON beside the shared atlas.
 */
#include "engine/render/SkeletonAnimation.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <filesystem>
#include <limits>

namespace {

using engine::SkeletonAnimation;
using engine::TrackEntry;
using testing_support::EngineTest;

// The durations asserted below come from the last key of each animation: box_open ends with its
// rotate key at 1.2 s, after its last event at 1.0 s, and done_ribbon_stop with its attachment key
// at 0.8 s. The slot shine has an attachment in the gold skin only, which lets a test see a skin
// change take effect.
constexpr const char* kSkeleton = R"({
  "skeleton": {"hash": "x", "spine": "3.8.99", "width": 300, "height": 200},
  "bones": [{"name": "root"}, {"name": "lid", "parent": "root"}],
  "slots": [{"name": "box", "bone": "root", "attachment": "box_closed"}, {"name": "shine", "bone": "lid"}],
  "skins": [
    {"name": "default", "attachments": {"box": {"box_closed": {"width": 10}, "box_open": {"width": 10}}}},
    {"name": "gold", "attachments": {"shine": {"shine_gold": {}}}}
  ],
  "events": {"sparkle": {"int": 3}, "thud": {}},
  "animations": {
    "box_open": {
      "bones": {"lid": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30}, {"time": 1.2, "angle": 90}]}},
      "events": [{"time": 0.3, "name": "sparkle"}, {"time": 1.0, "name": "thud", "string": "lid"}]
    },
    "done_ribbon_stop": {
      "slots": {"box": {"attachment": [{"time": 0.4, "name": "box_open"}, {"time": 0.8, "name": "box_closed"}]}},
      "events": [{"time": 0.2, "name": "sparkle"}]
    }
  }
})";

// The page is named without a folder, so it is looked for relative to the atlas, as
// spine/gift.png.
constexpr const char* kAtlas =
    "\ngift.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "box_closed\n  rotate: false\n  xy: 0, 0\n  size: 10, 10\n";

class SkeletonAnimationTest : public EngineTest {
protected:
    // The files must exist before a test creates its node. If the picture can't be written,
    // ASSERT_TRUE ends the set-up and GoogleTest skips the test body.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::writeTextFile(writableDir() / "spine/gift.json", kSkeleton);
        testing_support::writeTextFile(writableDir() / "spine/gift.atlas", kAtlas);
        ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "spine/gift.png", 64, 64));
    }
    // The returned reference holds the node besides the scene's own. A failed load comes back as
    // null and is not added, so callers can assert on it.
    engine::RefPtr<SkeletonAnimation> make() {
        engine::RefPtr<SkeletonAnimation> node =
            SkeletonAnimation::createWithJsonFile("spine/gift.json", "spine/gift.atlas");
        if (node)
            scene()->addChild(node.get());
        return node;
    }
};

TEST_F(SkeletonAnimationTest, ReadsNamesSkinsAttachmentsAndDurationsFromTheJson) {
    auto node = make();
    ASSERT_TRUE(node);
    const auto& data = node->getSkeletonData();
    EXPECT_EQ(data.bones, (std::vector<std::string>{"root", "lid"}));
    ASSERT_EQ(data.slots.size(), 2u);
    EXPECT_FLOAT_EQ(data.findAnimation("box_open")->duration, 1.2f);
    EXPECT_FLOAT_EQ(data.findAnimation("done_ribbon_stop")->duration, 0.8f);
    EXPECT_EQ(data.eventNames.size(), 2u);

    EXPECT_EQ(node->getSkin(), "default");
    EXPECT_EQ(node->getAttachment("box"), "box_closed");
    EXPECT_TRUE(node->setAttachment("box", "box_open"));
    EXPECT_EQ(node->getAttachment("box"), "box_open");
    EXPECT_FALSE(node->setAttachment("shine", "shine_gold"));  // not in the default skin
    EXPECT_TRUE(node->setSkin("gold"));
    EXPECT_TRUE(node->setAttachment("shine", "shine_gold"));
    EXPECT_FALSE(node->setSkin("silver"));
    // The attachment name exists, but for another slot; an unknown slot alone is enough to refuse
    // it.
    EXPECT_FALSE(node->setAttachment("nothing", "box_open"));

    ASSERT_EQ(node->getAtlasPages().size(), 1u);
    // The page's name must be the exact key its texture was cached under, or a lookup by that name
    // finds nothing.
    EXPECT_NE(engine::TextureCache::shared()->getTextureForKey(node->getAtlasPages()[0]), nullptr);
    EXPECT_EQ(node->setAnimation(1, "no_such", false), nullptr);
}

TEST_F(SkeletonAnimationTest, APageKeptInAnotherSearchFolderIsFoundAsItsAtlasWasNamed) {
    std::filesystem::remove(writableDir() / "spine/gift.png");
    ASSERT_TRUE(testing_support::writeSolidPng(writableDir() / "art/spine/gift.png", 64, 64));
    // The search folder has to be added before make(), because the page is resolved while the
    // atlas loads: spine/gift.png is then found below art.
    engine::FileUtils::shared()->addSearchPath((writableDir() / "art").string());
    auto node = make();
    ASSERT_TRUE(node);
    ASSERT_EQ(node->getAtlasPages().size(), 1u);
    EXPECT_EQ(node->getAtlasPages()[0], (writableDir() / "art/spine/gift.png").string());
    EXPECT_NE(engine::TextureCache::shared()->getTextureForKey(node->getAtlasPages()[0]), nullptr);
    EXPECT_FALSE(logs().contains("[Skeleton] atlas page not loaded"));
}

TEST_F(SkeletonAnimationTest, CompletesOnceAfterItsDurationWithEventsBefore) {
    auto node = make();
    // Events and completions go into one list, so their order relative to each other is checked
    // too.
    std::vector<std::string> heard;
    node->setEventListener([&](TrackEntry*, const SkeletonAnimation::Event& e) { heard.push_back(e.name); });
    node->setCompleteListener([&](TrackEntry* entry) {
        heard.push_back("complete:" + entry->getAnimationName() + "@" + std::to_string(entry->getTrackIndex()));
    });
    TrackEntry* entry = node->setAnimation(1, "box_open", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getTrackIndex(), 1);
    EXPECT_EQ(entry->getAnimationName(), "box_open");

    stepFrames(71);  // 71/60 s < 1.2 s
    EXPECT_EQ(heard, (std::vector<std::string>{"sparkle", "thud"}));
    step();  // the 72nd frame reaches 1.2 s
    EXPECT_EQ(heard.back(), "complete:box_open@1");
    advance(2.0f);
    EXPECT_EQ(heard.size(), 3u);  // never again
}

TEST_F(SkeletonAnimationTest, LoopingCompletesAtEveryLoopEnd) {
    auto node = make();
    std::vector<float> completions;
    int sparkles = 0;
    node->setEventListener([&](TrackEntry*, const SkeletonAnimation::Event&) { ++sparkles; });
    // Track time keeps growing over the loops instead of wrapping, hence 0.8, 1.6 and 2.4 below. A
    // loop end is noticed on the frame that reaches it, which is why one frame of tolerance is
    // allowed.
    node->setCompleteListener([&](TrackEntry* entry) { completions.push_back(entry->getTrackTime()); });
    node->setAnimation(2, "done_ribbon_stop", true);
    advance(2.5f);
    ASSERT_EQ(completions.size(), 3u);
    EXPECT_NEAR(completions[0], 0.8f, 1.0f / 60);
    EXPECT_NEAR(completions[1], 1.6f, 1.0f / 60);
    EXPECT_NEAR(completions[2], 2.4f, 1.0f / 60);
    EXPECT_EQ(sparkles, 3);  // at 0.2, 1.0 and 1.8 s: the event of every pass
}

TEST_F(SkeletonAnimationTest, ListenersMayChainAnimationsOrRemoveTheNode) {
    auto node = make();
    std::vector<std::string> order;
    // The listener needs a plain pointer: node is captured by reference and is empty after the
    // reset below.
    SkeletonAnimation* raw = node.get();
    node->setCompleteListener([&](TrackEntry* entry) {
        order.push_back(entry->getAnimationName());
        if (entry->getAnimationName() == "box_open")
            raw->setAnimation(1, "done_ribbon_stop", true);
        else if (order.size() == 3)
            raw->removeFromParent();
    });
    node->setAnimation(1, "box_open", false);
    // From here removeFromParent() inside the listener drops the last reference held by this test
    // or the scene, so the node has to survive until its own callback returns. The loop ends fall
    // near 2.0 and 2.8 s; a further one near 3.6 s would add a fourth entry if removal did not
    // stop the track.
    node.reset();  // only the scene holds it now
    advance(4.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"box_open", "done_ribbon_stop", "done_ribbon_stop"}));
    EXPECT_TRUE(scene()->getChildren().empty());
}

TEST_F(SkeletonAnimationTest, PausesWithTheNode) {
    auto node = make();
    int completions = 0;
    node->setCompleteListener([&](TrackEntry*) { ++completions; });
    node->setAnimation(1, "box_open", false);
    advance(0.5f);
    node->pause();
    // Unpaused, the remaining 0.7 s would run out here. After resume() the track goes on from 0.5
    // s, so one more second takes it past 1.2 s.
    advance(2.0f);
    EXPECT_EQ(completions, 0);
    node->resume();
    advance(1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonAnimationTest, MissingUnreadableAndBinaryFilesGiveNoNode) {
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("spine/none.json", "spine/gift.atlas"), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("spine/gift.json", "spine/none.atlas"), nullptr);
    testing_support::writeTextFile(writableDir() / "spine/bad.json", "{\"bones\": [");
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("spine/bad.json", "spine/gift.atlas"), nullptr);
    EXPECT_TRUE(logs().contains("[Skeleton] unreadable skeleton: spine/bad.json"));
    // The file is really there, so the null result comes from the format and not from a missing
    // file.
    testing_support::writeTextFile(writableDir() / "spine/gift.skel", "binary");
    EXPECT_EQ(SkeletonAnimation::createWithBinaryFile("spine/gift.skel", "spine/gift.atlas"), nullptr);
    EXPECT_TRUE(logs().contains("binary skeletons are not supported"));
}

// The event hit has wrong types both in its definition and in its key, so neither level can supply
// a value. The event big gives no values in its key and takes those of its definition, which are
// too large for int and float.
TEST_F(SkeletonAnimationTest, EventValuesOfTheWrongTypeReadAsTheirDefaults) {
    testing_support::writeTextFile(writableDir() / "spine/odd.json", R"({
      "events": {"hit": {"int": "three", "float": [1], "string": 5}, "big": {"int": 1e300, "float": 1e300}},
      "animations": {"a": {"events": [{"time": "soon", "name": "hit", "int": {}, "float": "x", "string": 7},
                                      {"time": 0.5, "name": "big"}]}}
    })");
    engine::RefPtr<SkeletonAnimation> node =
        SkeletonAnimation::createWithJsonFile("spine/odd.json", "spine/gift.atlas");
    ASSERT_TRUE(node);
    const auto& events = node->getSkeletonData().findAnimation("a")->events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "hit");
    EXPECT_EQ(events[0].time, 0.0f);
    EXPECT_EQ(events[0].intValue, 0);
    EXPECT_EQ(events[0].floatValue, 0.0f);
    EXPECT_EQ(events[0].stringValue, "");
    // Converting an out-of-range double straight to int is undefined in C++, so the value has to
    // be limited first.
    EXPECT_EQ(events[1].intValue, 2147483647) << "saturated";
    EXPECT_EQ(events[1].floatValue, std::numeric_limits<float>::max()) << "clamped";
}

// Key times of 1e-30 and 1e-40 (the second below the smallest normal float) must read as a
// duration of exactly 0. Counting loop ends by dividing a frame's time by 1e-30 would give about
// 1.7e28, far beyond an integer counter.
TEST_F(SkeletonAnimationTest, ALoopShorterThanAMillisecondCompletesOncePerStep) {
    testing_support::writeTextFile(writableDir() / "spine/blink.json",
                                   R"({"animations": {"tiny": {"bones": {"b": {"rotate": [{"time": 1e-30}]}}},
                           "denormal": {"bones": {"b": {"rotate": [{"time": 1e-40}]}}},
                           "short": {"bones": {"b": {"rotate": [{"time": 0.004}]}}}}})");
    engine::RefPtr<SkeletonAnimation> node =
        SkeletonAnimation::createWithJsonFile("spine/blink.json", "spine/gift.atlas");
    ASSERT_TRUE(node);
    scene()->addChild(node.get());
    EXPECT_EQ(node->getSkeletonData().findAnimation("tiny")->duration, 0.0f);
    EXPECT_EQ(node->getSkeletonData().findAnimation("denormal")->duration, 0.0f);
    int completions = 0;
    node->setCompleteListener([&](TrackEntry*) { ++completions; });
    node->setAnimation(0, "tiny", true);
    node->setAnimation(1, "denormal", true);
    stepFrames(3);
    // Two tracks, three frames, one completion each per frame.
    EXPECT_EQ(completions, 6);
    // Without this the two zero-length tracks could still add completions to the count below.
    node->clearTracks();
    completions = 0;
    node->setAnimation(0, "short", true);  // 4 ms: four loop ends in a frame of 16.7 ms
    step();
    // The ends lie at 4, 8, 12 and 16 ms; the next, at 20 ms, belongs to the following frame.
    EXPECT_EQ(completions, 4);
}

}  // namespace
