/*
 * Feeds hand-built SDL events straight to WindowInput, without opening a window, and checks what
 * arrives at the far end. Presses and keys travel through the director's dispatcher to listeners
 * on a layer, while focus changes reach a recording application. Both write to the same log of
 * strings, so one vector comparison covers the content and the order of what was delivered, and
 * also shows that ignored events left no entry.
 */
#include "host/desktop/WindowInput.h"

#include "engine/base/MainLoop.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/Application.h"
#include "engine/render/LayerColor.h"
#include "tests/support/EngineTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::WindowInput;

/// Records what the application is told.
class RecordingApplication : public engine::Application {
public:
    bool onLaunch() override { return true; }
    void onEnterBackground() override { calls.push_back("background"); }
    void onEnterForeground() override { calls.push_back("foreground"); }
    // Borrowed from whoever builds the application. The fixture passes the log its listeners write
    // to, so background and foreground calls keep their place among the touches.
    std::vector<std::string>& calls;
    explicit RecordingApplication(std::vector<std::string>& log) : calls(log) {}
};

// The default frame (750 x 1334 design points at scale 1) in the default half-size window.
class WindowInputTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
        scene()->addChild(layer);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            record("began", touch);
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { record("moved", touch); };
        touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { record("ended", touch); };
        touches->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { record("cancelled", touch); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode key, engine::Event*) {
            m_log.push_back("pressed " + std::to_string(static_cast<int>(key)));
        };
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            m_log.push_back("released " + std::to_string(static_cast<int>(key)));
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
        step();
    }

    // Coordinates are cut to whole points so that entries compare as plain text. The cut drops the
    // fraction and does not round, so a result just under a whole number would be logged one
    // lower.
    void record(const char* kind, engine::Touch* touch) {
        const engine::Vec2 point = touch->getLocation();
        m_log.push_back(std::string(kind) + " " + std::to_string(touch->getId()) + " " +
                        std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y)));
    }

    // The window size stays at 375 x 667, half the frame, so a window point doubles and y flips:
    // (150, 200) becomes x = 300 and y = 1334 - 400 = 934.
    void send(const SDL_Event& event) { m_input.handle(event, engine::Size(375, 667), &m_application); }
    // SDL_Event is a union, so the position must be written to the member that matches the type:
    // motion for moves, button for presses and releases. The button argument has no effect on a
    // move.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        send(event);
    }
    void key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        send(event);
    }
    void window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        send(event);
    }

    std::vector<std::string> m_log;
    // Declared after m_log because it keeps a reference to it: members are built in order and
    // destroyed in reverse, so the log outlives the application.
    RecordingApplication m_application{m_log};
    WindowInput m_input;
};

TEST_F(WindowInputTest, TheLeftButtonIsTouchZeroInDesignPointsWithYUp) {
    mouse(SDL_MOUSEMOTION, 10, 10);                          // no press yet: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);  // not the left button: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    mouse(SDL_MOUSEBUTTONDOWN, 120, 120);  // already down: no second touch
    mouse(SDL_MOUSEMOTION, 150, 200);
    // Letting go of another button must not end the touch the left one still holds.
    mouse(SDL_MOUSEBUTTONUP, 150, 200, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 187, 333);
    mouse(SDL_MOUSEMOTION, 10, 10);  // released: nothing
    // Eight events go in and three entries come out. The last is the release at (187, 333): 187 x
    // 2 = 374 and 1334 - 666 = 668.
    const std::vector<std::string> expected = {"began 0 200,1134", "moved 0 300,934", "ended 0 374,668"};
    EXPECT_EQ(m_log, expected);
    EXPECT_FALSE(m_input.isPressed());
}

TEST_F(WindowInputTest, APressThatLeavesTheWindowOrLosesFocusIsCancelled) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    mouse(SDL_MOUSEMOTION, 370, 100);
    // A leave event brings no position, so the cancel is expected at the last moved point, 370 x 2
    // = 740 across.
    window(SDL_WINDOWEVENT_LEAVE);
    mouse(SDL_MOUSEBUTTONUP, 370, 100);  // the touch is over: no end
    window(SDL_WINDOWEVENT_LEAVE);       // and no second cancel

    mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    // Losing focus has two effects, and their order is checked: the touch is cancelled before the
    // application hears of the background.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    const std::vector<std::string> expected = {"began 0 200,1134", "moved 0 740,1134",     "cancelled 0 740,1134",
                                               "began 0 100,1234", "cancelled 0 100,1234", "background",
                                               "foreground"};
    EXPECT_EQ(m_log, expected);
}

TEST_F(WindowInputTest, EscapeAndBackspaceAreKeysSixAndSevenWithoutRepeats) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, 1);  // held: the repeat is not a new press
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    // Other keys leave no entry, neither for a press nor for a release.
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYUP, SDLK_RETURN);
    const std::vector<std::string> expected = {"pressed 6", "released 6", "pressed 7", "released 7"};
    EXPECT_EQ(m_log, expected);
}

TEST_F(WindowInputTest, ClosingTheWindowEndsTheDirectorOnce) {
    // The press is left open on purpose, so that closing has a touch to cancel.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    int endHooks = 0;
    engine::MainLoop::shared()->addEndHook([&endHooks] { ++endHooks; });
    send(quit);
    // The second quit must not run the hook again. No step comes between sending and checking, so
    // the end has to be requested while the event is handled.
    send(quit);
    EXPECT_TRUE(director()->isEndRequested());
    EXPECT_EQ(endHooks, 1);
    EXPECT_EQ(m_log.back(), "cancelled 0 200,1134");
}

}  // namespace
