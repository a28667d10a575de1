#pragma once

#include "engine/events/KeyCode.h"
#include "framework/ui/scenes/StatefulScene.h"

#include <string>

namespace engine {
class Event;
}

/// The title screen between games, reached from the classic game's menu or its back key: the animated title,
/// the best scores of the month and of all time, the play button back to the game and the side features
/// (settings, leaderboard, lucky wheel, daily tasks, shop, other apps, social pages). It hides the banner and
/// asks before quitting on the back key. Main thread only.
class HomeScene : public zorvan::StatefulScene {
public:
    static constexpr const char* kLayout = "layout/home/home_scene.xml";
    static constexpr const char* kContentLayout = "layout/home/home_content.xml";
    static constexpr const char* kSheet = "res/home.plist";
    static constexpr const char* kTransition = "trans/home_to_classic";
    static constexpr int kEasterEggTaps = 20;
    static constexpr int kMaxWheelSpins = 3;
    static constexpr int kWheelWindowSeconds = 43200;
    static constexpr float kTallScreenHeight = 1500.0f;

    HomeScene() = default;

    /// The home sheet, the best scores reloaded, the back key, the layout and its content; hides the banner.
    bool init(zorvan::SceneState* state) override;
    bool init() override { return init(nullptr); }
    zorvan::SceneState* getState() override;

    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    /// The back key (6 or 7) once the content has faded in: asks "Exit Game?"; yes ends the app.
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    /// Wires the buttons and starts the entry animations.
    void showContent();
    /// Moves the two score labels up on tall screens.
    void updateScoreLabel();
    /// At most three wheel spins from here within 12 hours of the last one: the counter starts again once
    /// that window is over, and the button hides while the counter is at three.
    void checkTurntableBtn();
    /// Releases the home art and effects, then leaves for the classic game through "trans/home_to_classic".
    void startGame();
    void unloadRes();
    /// Removes "particle_shine", "particle_leaf" and "particle_bottom" where the layout has them.
    void stopAllEffect();

    /// The running scene when it is a home scene, else nullptr.
    [[nodiscard]] static HomeScene* getCurrent();
    [[nodiscard]] bool isBackKeyEnabled() const { return backKeyEnabled; }

private:
    bool backKeyEnabled = false;
    engine::Node* m_buttons = nullptr;  // the built home content, a descendant
};

/// True when t + 43200 is earlier than now (seconds since 1970).
[[nodiscard]] bool getRemainTime(long t);
/// Removes the descendant of `node` found by that id, when there is one.
void removeChildById(engine::Node* node, const std::string& id);
