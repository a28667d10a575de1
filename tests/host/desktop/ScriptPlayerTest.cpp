#include "host/desktop/ScriptPlayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using host::ScriptPlayer;
using host::TouchScript;

class ScriptPlayerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setFrameRenderer(std::make_unique<engine::SoftwareRenderer>());
        m_layer = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255));
        scene()->addChild(m_layer);

        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            record("down", touch);
            m_layer->setColor(engine::Color3B(255, 0, 0));  // a shot of a later frame shows the touch
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { record("move", touch); };
        touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { record("up", touch); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, m_layer);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode key, engine::Event*) { recordKey("press", key); };
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { recordKey("release", key); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, m_layer);
    }

    /// Plays the script as the program does: frame n is drawn at n/60 s, then what is due is delivered.
    /// Returns the frame after which the player was finished, or -1.
    int play(const std::string& text, int frames, std::string* shotError = nullptr) {
        TouchScript::Error error;
        auto script = TouchScript::parse(text, error);
        EXPECT_TRUE(script.has_value()) << error.message;
        ScriptPlayer player(*script);
        for (m_frame = 0; m_frame < frames; ++m_frame) {
            step(m_frame == 0 ? 0.0f : kFrame);
            std::string message;
            if (!player.deliverDue(m_frame / 60.0, message)) {
                if (shotError)
                    *shotError = message;
                return -1;
            }
            if (player.isFinished())
                return m_frame;
        }
        return -1;
    }

    void record(const char* kind, engine::Touch* touch) {
        const engine::Vec2 point = touch->getLocation();
        m_log.push_back(std::to_string(m_frame) + " " + kind + " " + std::to_string(touch->getId()) + " " +
                        std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y)));
    }
    void recordKey(const char* kind, engine::KeyCode key) {
        m_log.push_back(std::to_string(m_frame) + " " + kind + " " + std::to_string(static_cast<int>(key)));
    }

    static std::uint32_t topLeftOf(const std::filesystem::path& path) {
        engine::Image image;
        if (!image.initWithImageFile(path.string()))
            return 0;
        return image.pixelAt(0, 0);
    }

    engine::LayerColor* m_layer = nullptr;  // borrowed: a child of the scene
    int m_frame = 0;
    std::vector<std::string> m_log;
};

// An event is due at the first frame whose time is not before it: 0.04 s falls between frames 2
// (0.033 s) and 3 (0.05 s), so it comes after frame 3.
TEST_F(ScriptPlayerTest, EventsComeAfterTheFirstFrameThatReachesTheirTime) {
    const int last = play(
        "0 down 10 20\n"
        "0.04 move 30 40\n"
        "0.05 move 35 45\n"
        "0.1 up 50 60\n"
        "0.1 key back\n"
        "0.5 key backspace\n",
        60);
    EXPECT_EQ(last, 30);
    const std::vector<std::string> expected = {
        "0 down 0 10,20", "3 move 0 30,40", "3 move 0 35,45", "6 up 0 50,60",
        "6 press 6",      "6 release 6",    "30 press 7",     "30 release 7",
    };
    EXPECT_EQ(m_log, expected);
}

TEST_F(ScriptPlayerTest, AShotSavesTheFrameDrawnAtItsTime) {
    const std::filesystem::path before = writableDir() / "before.png";
    const std::filesystem::path after = writableDir() / "after.png";
    // The shot at 0.1 s is the frame drawn before the touch of that time; the one at 0.2 s shows it.
    const int last = play("0.1 shot " + before.string() + "\n0.1 down 5 5\n0.2 shot " + after.string() + "\n", 60);
    EXPECT_EQ(last, 12);
    EXPECT_EQ(topLeftOf(before), 0x0000ffffu);
    EXPECT_EQ(topLeftOf(after), 0xff0000ffu);
}

TEST_F(ScriptPlayerTest, AShotThatCannotBeWrittenStopsThePlayWithItsLine) {
    std::string error;
    const std::string unwritable = (writableDir() / "missing" / "dir" / "shot.png").string();
    std::filesystem::create_directories(writableDir() / "missing");
    std::filesystem::create_directories(unwritable);  // a directory where the file should go
    EXPECT_EQ(play("0 down 1 1\n\n0 shot " + unwritable + "\n", 5, &error), -1);
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

// A headless run draws only the frames it may keep, so it asks before each frame whether an event falls due
// there and whether the script ends there.
TEST_F(ScriptPlayerTest, ThePlayerTellsBeforeAFrameWhetherAnEventOrTheEndFallsDueThere) {
    TouchScript::Error error;
    auto script = TouchScript::parse(
        "0.04 down 1 1\n0.1 shot " + (writableDir() / "a.png").string() + "\n0.1 up 1 1\n0.2 key back\n", error);
    ASSERT_TRUE(script.has_value()) << error.message;
    ScriptPlayer player(*script);
    std::vector<int> eventFrames;
    int endFrame = -1;
    for (int frame = 0; frame <= 14; ++frame) {
        const double time = frame / 60.0;
        if (player.hasEventDue(time))
            eventFrames.push_back(frame);
        if (endFrame < 0 && player.isFinishedBy(time))
            endFrame = frame;
        step(frame == 0 ? 0.0f : kFrame);
        std::string message;
        ASSERT_TRUE(player.deliverDue(time, message)) << message;
        EXPECT_EQ(player.isFinished(), endFrame >= 0) << frame;
    }
    EXPECT_EQ(eventFrames, (std::vector<int>{3, 6, 12}));
    EXPECT_EQ(endFrame, 12);
    EXPECT_TRUE(ScriptPlayer(TouchScript()).isFinishedBy(0.0));
}

TEST_F(ScriptPlayerTest, AnEmptyScriptIsFinishedAtOnce) {
    EXPECT_EQ(play("# nothing\n", 5), 0);
    EXPECT_TRUE(m_log.empty());
}

}  // namespace
