#pragma once

#include "game/classic/GameScene.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace engine {
class Sprite;
}

/// The first-start tutorial: the classic scene with three prepared boards and one piece each, a looping hand
/// that shows where it goes, and a drop accepted only on the target cells. Its drops score for show only:
/// nothing reaches the saved game, the records, the experience or the wallet. After the third drop, or on
/// "SKIP", a new classic scene takes over. Made through zorvan::create; main thread only.
class TutorialScene : public GameScene {
public:
    static constexpr int kFingerTag = 1;

    TutorialScene() = default;
    ~TutorialScene() override;

    /// The classic scene, then the "SKIP" button, the hidden head-up display, dealing off, the banner hidden
    /// and step 0.
    bool init() override;
    using GameScene::init;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    [[nodiscard]] bool isTutorial() const override { return true; }
    void checkHighScore(int /*gain*/) override {}
    /// Every block of the selected piece over an empty board cell that the step allows.
    bool canPutDown() override;

    /// Sets the step up: 0 to 2 prepare their boards, 3 ends the tutorial; other values do nothing.
    void showStep(int step);
    /// Leaves for a new classic scene through "trans/fade_in".
    void endTutorial();
    /// After the delay, empties every cell sprite and board cell.
    void cleanCells(float delay);
    using GameScene::cleanCells;
    /// After the delay, fills the cells with decor 1 in the board and unfolds their sprites.
    void showCells(std::vector<int> cells, float delay);
    /// After the delay, deals the array's three cells strings into the tray's slots ("" leaves one empty).
    void showShaps(const nlohmann::json& pieces, float delay);
    /// After the delay, starts the hand's loop from `from` to `to` (world points).
    void showFingerMoveAnim(const engine::Vec2& from, const engine::Vec2& to, float delay);
    void hideFinger();
    void startTutorial() { showStep(0); }

    [[nodiscard]] int getStep() const { return m_step; }
    [[nodiscard]] engine::Sprite* getFinger() const { return m_finger; }

private:
    int m_step = 0;
    engine::Sprite* m_finger = nullptr;  // our child once made
};
