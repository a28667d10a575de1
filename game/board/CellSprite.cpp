/*
 * Draws one board cell and animates its changes between empty and filled. An empty cell stays in
 * the scene at scale 0 and opacity 0; fill and unfold show it, while empty, clearFill and fall
 * take it away. The filled flag guards these changes, so filling a filled cell or emptying an
 * empty one does nothing. The home position is the resting place that highlighting and falling
 * depart from and empty returns to. Short-lived effects go on the running scene, so the cell's own
 * scale and fading don't touch them.
 */
#include "game/board/CellSprite.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/core/DocumentUtils.h"
#include "framework/ui/documents/ActionTemplates.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/ZorvanCache.h"
#include "game/board/ActionParams.h"
#include "game/board/BlockDecorManager.h"
#include "game/board/BoardPictures.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr int kCoinParticleIndex = 4;
constexpr float kHighlightRaise = 10.0f;
constexpr float kHighlightGrowth = 1.05f;
constexpr float kClearStagger = 0.03f;
constexpr int kClearParticleZ = 501;
constexpr const char* kGoldParticle = "particle/gold_light.plist";
constexpr const char* kLightParticle = "particle/block_light.plist";

std::string clearParticlePath(const char* kind, int decor) {
    // Coin decor 100 maps to file index 4, so a coin cell's dust is
    // "particle/cell_clear/dust_4.plist", the same file as colour 4.
    const int index = decor == BlockDecorManager::kCoinDecor ? kCoinParticleIndex : decor;
    return zorvan::to_string("particle/cell_clear/%s_%d.plist", kind, index);
}

}  // namespace

std::string getDustParticlePath(int decor) {
    return clearParticlePath("dust", decor);
}

std::string getSparvelParticlePath(int decor) {
    return clearParticlePath("sparvel", decor);
}

std::string getLightParticlePath(int decor) {
    return clearParticlePath("light", decor);
}

// Returns false when the block picture is missing or has no width. On success the cell starts
// empty and invisible.
bool CellSprite::init(float cellSize) {
    const std::string name = BlockDecorManager::shared()->getBlockRes(BlockState::Normal, 1);
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared()->getSpriteFrameByName(name);
    if (!frame || !initWithSpriteFrame(frame))
        return false;
    const float width = getContentSize().width;
    // Written as a negated test so that a NaN width is refused as well.
    if (!(width > 0.0f)) {
        // A picture without width would give an infinite fill scale.
        engine::log("[Board] block picture %s has no width", name.c_str());
        return false;
    }
    // The side is cut to whole units before the scale is taken: 60.7 becomes 60, and with a
    // picture 80 wide the fill scale is 0.75.
    m_cellSize = static_cast<int>(cellSize);
    m_fillScale = static_cast<float>(m_cellSize) / width;
    // Lets child nodes such as the freeze cover and the particles follow the cell's opacity.
    setCascadeOpacityEnabled(true);
    setScale(0.0f);
    setOpacity(0);
    return true;
}

// Records the new home as well as moving the node. Temporary moves go through applyPosition
// instead, which leaves the home as it was.
void CellSprite::setPosition(const engine::Vec2& position) {
    m_homePosition = position;
    applyPosition(position);
}

std::string CellSprite::getCellRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Normal, m_decor);
}

std::string CellSprite::getCellHighlightRes(int decor) const {
    // A coin cell stays a coin; a coin piece lights a cell in the cell's own colour.
    int shown = decor;
    // Piece decor 2 over a coin cell shows 100, a coin piece over a cell of colour 3 shows 3, and
    // piece 2 over colour 3 shows 2.
    if (m_decor == BlockDecorManager::kCoinDecor)
        shown = BlockDecorManager::kCoinDecor;
    else if (decor == BlockDecorManager::kCoinDecor)
        shown = m_decor;
    return BlockDecorManager::shared()->getBlockRes(BlockState::Highlight, shown);
}

void CellSprite::showPicture(const std::string& name) {
    engine::showFrameOrFile(this, name);
}

engine::Vec2 CellSprite::contentCenter() const {
    const engine::Size size = getContentSize();
    return {size.width / 2.0f, size.height / 2.0f};
}

void CellSprite::fill(int decor) {
    if (m_filled)
        return;
    // Stops a clear or fall animation still running, which would otherwise go on changing the
    // refilled cell.
    stopAllActions();
    m_decor = decor;
    if (decor == BlockDecorManager::kCoinDecor && !m_goldParticle) {
        m_goldParticle = ZorvanCache::getParticle(kGoldParticle);
        if (m_goldParticle) {
            addChild(m_goldParticle);
            zorvan::Align(m_goldParticle).centerX(0.0f).centerY(0.0f);
        }
    }
    (void)setSpriteFrame(getCellRes());
    m_filled = true;
    // clearFill does not reset the highlight, so it is dropped here; the decor 1 passed along is
    // unused when switching off.
    setHighlight(false, 1);
    setColor(engine::Color3B::WHITE);
    setScale(m_fillScale);
    setOpacity(255);
}

// Like fill, but the cell grows to its fill scale over 0.18 seconds instead of appearing at full
// size.
void CellSprite::unfold(int decor) {
    if (m_filled)
        return;
    m_decor = decor;
    (void)setSpriteFrame(getCellRes());
    m_filled = true;
    setHighlight(false, 1);
    setColor(engine::Color3B::WHITE);
    stopAllActions();
    runAction(engine::ScaleTo::create(0.18f, m_fillScale));
    setOpacity(255);
}

void CellSprite::removeGoldParticle() {
    if (!m_goldParticle)
        return;
    // Detaching hands the system back to its pool.
    m_goldParticle->removeFromParent();
    // Cleared so that the next coin fill fetches a new particle system.
    m_goldParticle = nullptr;
}

void CellSprite::empty() {
    if (!m_filled)
        return;
    removeGoldParticle();
    m_decor = 0;
    m_filled = false;
    setHighlight(false, 1);
    // Must come after setHighlight, which sets the fill scale when it switches a highlight off and
    // would make the scale nonzero again.
    setScale(0.0f);
    setOpacity(0);
    applyPosition(m_homePosition);
}

// Marks the cell empty at once while its picture is still animating, so it can be filled again
// before the animation ends. The decor passed in picks the particles, not the cell's own.
void CellSprite::clearFill(int order, int decor) {
    if (!m_filled)
        return;
    removeGoldParticle();
    runClearAnim(order, decor);
    m_decor = 0;
    m_filled = false;
}

void CellSprite::runClearAnim(int order, int decor) {
    stopAllActions();
    // Cells clear one after another, 0.03 seconds apart: order 3 waits "0.090000".
    const json params = {{"delay", sixDecimals(order * static_cast<double>(kClearStagger))}};
    // The template decides when "plist" fires, so the decor is captured by value; m_decor is
    // already 0 once clearFill returns.
    zorvan::runActionTemplate(this, "anim/cat_kill_cell", params, {{"plist", [this, decor] {
                                                                        createParticle(getDustParticlePath(decor));
                                                                        createParticle(getSparvelParticlePath(decor));
                                                                        createParticle(getLightParticlePath(decor));
                                                                    }}});
    if (m_lightParticle)
        m_lightParticle->stopSystem();
}

void CellSprite::setHighlight(bool on, int decor) {
    // A repeated call changes nothing, even with another decor; to change the lit picture, switch
    // the highlight off first.
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    if (!on) {
        applyPosition(m_homePosition);
        showPicture(getCellRes());
        setScale(m_fillScale);
        if (m_lightParticle)
            m_lightParticle->stopSystem();
        return;
    }
    // Measured from the home position rather than the current one, so repeated highlights never
    // add up.
    applyPosition(m_homePosition + engine::Vec2(0.0f, kHighlightRaise));
    showPicture(getCellHighlightRes(decor));
    setScale(m_fillScale * kHighlightGrowth);
    // Created on the first highlight and then kept; later ones only restart it.
    if (!m_lightParticle) {
        m_lightParticle = engine::ParticleSystem::create(kLightParticle);
        if (m_lightParticle) {
            m_lightParticle->setPosition(contentCenter());
            addChild(m_lightParticle);
        }
    }
    if (m_lightParticle)
        m_lightParticle->resetSystem();
}

void CellSprite::showCubeLight() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!getScene() || !scene)
        return;
    engine::Sprite* light = makeBoardPicture(BlockDecorManager::shared()->getBlockOutline());
    if (!light)
        return;
    // Added to the scene rather than the cell, so the outline keeps its own size and survives the
    // cell being emptied; RemoveSelf takes it away after 0.4 seconds.
    scene->addChild(light);
    light->setPosition(worldCenterOf(this));
    light->setOpacity(0);
    light->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f), engine::RemoveSelf::create()}));
}

void CellSprite::createParticle(const std::string& plist) {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!getScene() || !scene)
        return;
    engine::ParticleSystem* particle = engine::ParticleSystem::create(plist);
    if (!particle)
        return;
    // Nothing here keeps a pointer to the effect, so it has to remove itself once it has finished.
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(worldCenterOf(this));
    scene->addChild(particle, kClearParticleZ);
}

void CellSprite::freeze(float delay) {
    // An existing cover is reused and faded in again from zero. Its picture was chosen from the
    // decor at creation, coin or colour.
    if (!m_freezeSprite) {
        m_freezeSprite = makeBoardPicture(BlockDecorManager::shared()->getBlockFreeze(m_decor));
        if (!m_freezeSprite)
            return;
        m_freezeSprite->setPosition(contentCenter());
        addChild(m_freezeSprite);
    }
    m_freezeSprite->stopAllActions();
    m_freezeSprite->setOpacity(0);
    m_freezeSprite->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(0.3f)}));
}

void CellSprite::unfreeze(float delay) {
    if (!m_freezeSprite)
        return;
    m_freezeSprite->stopAllActions();
    m_freezeSprite->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
    // Forgotten at once while the old cover fades and removes itself, so a freeze during the fade
    // makes a new cover instead of reusing one about to vanish.
    m_freezeSprite = nullptr;
}

// Throws the cell up and sideways along a random curve, then down by one screen height. The cell
// counts as filled until the template fires "finish", which empties it and brings it home.
void CellSprite::fall(float delay) {
    if (getScale() == 0.0f) {
        empty();  // nothing shown: a filled cell is simply emptied
        return;
    }
    engine::Random* random = engine::Random::shared();
    const auto dx = static_cast<float>(random->uniformInt(-220, 220));
    const auto dy = static_cast<float>(random->uniformInt(200, 300));
    stopAllActions();
    const float duration = random->uniformFloat(0.5f, 0.7f);
    const auto angle = random->uniformInt(-60, 60);
    const float screenHeight = engine::Director::shared()->getVisibleSize().height;
    // With home (100, 500), dx 100, dy 250 and a screen 1000 high, the control point is (150, 750)
    // and the end (200, -500). Both control parameters get this same point.
    const engine::Vec2 control(m_homePosition.x + dx / 2.0f, m_homePosition.y + dy);
    const engine::Vec2 end(m_homePosition.x + dx, m_homePosition.y - screenHeight);
    const std::string controlText = sixDecimals(control);
    const json params = {{"delay", sixDecimals(delay)},
                         {"duration", sixDecimals(duration)},
                         {"angle", std::to_string(angle)},
                         {"c1", controlText},
                         {"c2", controlText},
                         {"end", sixDecimals(end)}};
    zorvan::runActionTemplate(this, "anim/fall_cell", params, {{"finish", [this] { empty(); }}});
}
