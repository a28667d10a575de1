// The board-wide effects of the classic scene: clearing lines, freezing and thawing, the fall, the wave of
// light and the final highlight that rebuilds the scene.

#include "game/classic/GameScene.h"

#include "engine/actions/Actions.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ScreenUtils.h"
#include "game/board/BoardPictures.h"
#include "game/board/CellSprite.h"

#include <algorithm>
#include <cmath>

namespace {

// The decor value that marks a cell as a coin; runClearAnimation compares against it to decide
// which cells pay out.
constexpr int kCoinDecor = 100;
// The last row starts to freeze at 0.9 s, which leaves it 0.3 s before the follow-up runs.
constexpr float kFreezeSeconds = 1.2f;
constexpr float kThawBlockSeconds = 1.0f;
// Ends slightly before the wave does: the outermost cubes start at 0.8 + 0.32 = 1.12 s and are
// gone at 1.52 s, so the follow-up begins during their last 0.1 s. kReplaySeconds keeps the same
// overlap with its own delay, 0.92 s against 1.02 s.
constexpr float kFallSeconds = 1.42f;
constexpr float kReplaySeconds = 0.92f;
constexpr float kReplayWaveDelay = 0.3f;
constexpr float kFallWaveDelay = 0.8f;
constexpr const char* kWavePicture = "game/game_cube_new.png";
constexpr const char* kFrameHighlight = "res/bg_frame_highlight.png";

}  // namespace

// With a lifetime of zero or below no removal is scheduled, so the blocker stays a child of the
// scene until the scene itself goes.
void GameScene::addTouchBlocker(float lifetime) {
    auto* blocker = zorvan::make<zorvan::ShallowTouches>(this);
    if (!blocker)
        return;
    if (lifetime > 0.0f)
        blocker->runAction(
            engine::Sequence::create({engine::DelayTime::create(lifetime), engine::RemoveSelf::create()}));
}

void GameScene::runClearAnimation(const std::vector<int>& rows, std::vector<int> columns, int decor) {
    if (Settings::getBool(Settings::kVibrateOn, true) && rows.size() + columns.size() >= 2)
        fenwa::vibrate();
    // A cell of a cleared row and a cleared column is emptied, and counted as a coin, in the row pass; the
    // column pass finds it empty.
    std::vector<engine::Vec2> coins;
    // The second argument is the cell's place along its line, 0 to 9, which clearFill receives as
    // its order. The decor must be read before clearFill, because the cell is empty afterwards.
    auto clear = [&](int index, int order) {
        CellSprite* cell = getCell(index);
        if (!cell)
            return;
        if (cell->getDecor() == kCoinDecor)
            coins.push_back(worldCenterOf(cell));
        cell->clearFill(order, decor);
    };
    for (int row : rows) {
        for (int x = 0; x < 10; ++x) clear(x + 10 * row, x);
    }
    for (int column : columns) {
        for (int y = 0; y < 10; ++y) clear(column + 10 * y, y);
    }
    // Paid in one call with the world centres of all coins of the move, so a move that clears
    // several lines still leads to a single payout.
    if (!coins.empty())
        payCoinBlocks(coins);
}

// Plays the clear effect alone: unlike runClearAnimation it neither vibrates nor collects coins.
// Row 3 covers the indices 30 to 39.
void GameScene::runClearRowAnimation(int row, int decor) {
    for (int x = 0; x < 10; ++x) {
        if (CellSprite* cell = getCell(x + 10 * row))
            cell->clearFill(x, decor);
    }
}

// The column counterpart, stepping by 10: column 3 covers 3, 13 and so on up to 93.
void GameScene::runClearColAnimation(int column, int decor) {
    for (int y = 0; y < 10; ++y) {
        if (CellSprite* cell = getCell(column + 10 * y))
            cell->clearFill(y, decor);
    }
}

// The scheduled function holds a reference to the blocker, so the pointer stays valid until the
// freeze ends. An empty `done` is allowed.
void GameScene::freezeBoard(std::function<void()> done) {
    engine::RefPtr<zorvan::ShallowTouches> blocker(zorvan::make<zorvan::ShallowTouches>(this));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Row 0 freezes at once and each further row 0.1 s later, up to 0.9 s for row 9.
            if (CellSprite* cell = getCell(x + 10 * y))
                cell->freeze(static_cast<float>(y) * 0.1f);
        }
    }
    scheduleOnce(
        [blocker, done = std::move(done)](float) {
            // Removed before `done`, so that whatever `done` opens does not start with the blocker
            // still in place.
            if (blocker)
                blocker->removeFromParent();
            if (done)
                done();
        },
        kFreezeSeconds, "freeze");
}

// Thaws in the reverse order of freezeBoard: row 9 at once, row 0 last at 0.9 s, still inside the
// 1 s for which touches are blocked.
void GameScene::unfreezeBoard() {
    addTouchBlocker(kThawBlockSeconds);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (CellSprite* cell = getCell(x + 10 * y))
                cell->unfreeze(static_cast<float>(9 - y) * 0.1f);
        }
    }
    Sounds::playEffect(Sounds::kRevival);
}

void GameScene::fallBoard(std::function<void()> done) {
    addTouchBlocker(0.0f);  // stays until the scene is replaced
    if (m_cellContainer && m_content)
        zorvan::resetParent(m_cellContainer, m_content);
    for (CellSprite* cell : m_cells) {
        if (cell)
            cell->fall(0.1f);
    }
    showBoardWave(kFallWaveDelay);
    scheduleOnce(
        [done = std::move(done)](float) {
            if (done)
                done();
        },
        kFallSeconds, "fall");
    Sounds::playEffect(Sounds::kGameNew1);
    // Uses the wave's own delay, so the sound starts together with the middle cubes.
    scheduleOnce([](float) { Sounds::playEffect(Sounds::kGameNew2); }, kFallWaveDelay, "sound");
}

void GameScene::showBoardWave(float delay) {
    // One batch of the cube picture: the frame's sheet when the picture is a cached frame, else its file.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared()->getSpriteFrameByName(kWavePicture);
    // A batch draws only sprites that share its texture, which is why the cubes below are made
    // from the same frame or file as the batch.
    engine::SpriteBatchNode* batch = frame ? engine::SpriteBatchNode::createWithTexture(frame->getTexture(), kCellCount)
                                           : engine::SpriteBatchNode::create(kWavePicture, kCellCount);
    if (!batch)
        return;
    addChild(batch);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            engine::Sprite* cube =
                frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create(kWavePicture);
            if (!cube)
                continue;
            // The batch is a child of the scene and is not moved, so the cell centre serves
            // directly as a position in the scene.
            cube->setPosition(m_metrics.getCellCenter({x, y}));
            cube->setScale(0.0f);
            batch->addChild(cube);
            // Ring by ring from the four middle cells outwards, 0.08 s apart.
            const float ring = std::max(std::abs(static_cast<float>(x) - 4.5f), std::abs(static_cast<float>(y) - 4.5f));
            // `ring` runs from 0.5 in the middle to 4.5 at the edge, so the extra delay runs from
            // 0 to 0.32 s. Each cube grows for 0.2 s, shrinks and fades for 0.2 s, then removes
            // itself; the batch stays.
            cube->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay + (ring - 0.5f) * 0.08f), engine::ScaleTo::create(0.2f, 1.0f),
                 engine::Spawn::create(
                     {engine::EaseCurveAction<engine::Ease::CubicIn>::create(engine::FadeOut::create(0.2f)),
                      engine::ScaleTo::create(0.2f, 0.0f)}),
                 engine::RemoveSelf::create()}));
        }
    }
}

// The way to the next game without the fall: the wave plays over the board as it stands, then
// showDoneAnimation rebuilds the scene. The blocker has no lifetime because the rebuild ends it.
void GameScene::showReplayAnimaiton() {
    addTouchBlocker(0.0f);
    showBoardWave(kReplayWaveDelay);
    scheduleOnce([this](float) { showDoneAnimation(); }, kReplaySeconds, "Replay");
    scheduleOnce([](float) { Sounds::playEffect(Sounds::kGameNew2); }, kReplayWaveDelay, "sound");
}

void GameScene::showDoneAnimation() {
    // Captures nothing, so it does not depend on this scene's members when it runs.
    auto rebuild = [] { (void)zorvan::rebuildRunningScene(); };
    engine::Sprite* glow = engine::createSpriteFromFrameOrFile(kFrameHighlight);
    Sounds::playEffect(Sounds::kGameNew3);
    if (!glow) {
        // Without the picture the next game still comes.
        runAction(engine::CallFunc::create(rebuild));
        return;
    }
    addChild(glow, 500);
    if (engine::Node* frame = zorvan::findChildById(m_content ? m_content : this, "frame")) {
        // The frame's position is relative to its parent while the glow is a child of the scene,
        // so it is converted through world space.
        engine::Node* parent = frame->getParent();
        glow->setPosition(
            convertToNodeSpace(parent ? parent->convertToWorldSpace(frame->getPosition()) : frame->getPosition()));
    }
    glow->setOpacity(0);
    // The rebuild comes last, after 0.8 s of fading in and out, because it replaces the scene that
    // the glow belongs to.
    glow->runAction(
        engine::Sequence::create({engine::EaseCurveAction<engine::Ease::QuadOut>::create(engine::FadeIn::create(0.4f)),
                                  engine::EaseCurveAction<engine::Ease::QuadIn>::create(engine::FadeOut::create(0.4f)),
                                  engine::CallFunc::create(rebuild)}));
}
