/*
 * Draws one block as a sprite whose picture follows its decor and state. Setting a decor first
 * fixes the shown decor and looks up three frames for it; the enable and highlight switches then
 * only swap between those frames through one helper, which falls back to a lookup by resource name
 * when a frame is absent. Two particle children sit on top: the light one is made at the first
 * highlight and kept for later ones, while the gold one comes and goes with the coin decor.
 */
#include "game/board/ShapeCellSprite.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/ZorvanCache.h"
#include "game/board/BlockDecorManager.h"

namespace {

constexpr const char* kGoldParticle = "particle/gold_light.plist";
constexpr const char* kLightParticle = "particle/block_light.plist";

}  // namespace

bool ShapeCellSprite::init(int decor) {
    m_decor = decor;
    resolveFrames();
    // Only the normal frame is required here. A missing disabled or highlight frame does not fail
    // the block; showFrame deals with it when that state is first shown.
    if (!m_normalFrame || !initWithSpriteFrame(m_normalFrame.get()))
        return false;
    if (decor == BlockDecorManager::kCoinDecor)
        addGoldParticle();
    return true;
}

void ShapeCellSprite::resolveFrames() {
    // Resolved once and stored, so that all three names below are built from the same decor.
    // m_decor keeps the value that was asked for.
    m_shownDecor = BlockDecorManager::shared()->validDecor(m_decor);
    auto* frames = engine::SpriteFrameCache::shared();
    m_normalFrame = frames->getSpriteFrameByName(getNormalRes());
    m_disabledFrame = frames->getSpriteFrameByName(getDisableRes());
    m_highlightFrame = frames->getSpriteFrameByName(getHighlightRes());
}

std::string ShapeCellSprite::getNormalRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Normal, m_shownDecor);
}

std::string ShapeCellSprite::getHighlightRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Highlight, m_shownDecor);
}

std::string ShapeCellSprite::getDisableRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Disabled, m_shownDecor);
}

void ShapeCellSprite::showFrame(engine::SpriteFrame* frame, BlockState state) {
    if (frame)
        setSpriteFrame(frame);
    else  // logs the missing picture and keeps the current one
        (void)setSpriteFrame(BlockDecorManager::shared()->getBlockRes(state, m_shownDecor));
}

// Leaves m_highlighted alone, so a later setHighlight with an unchanged flag returns early and
// this picture stays.
void ShapeCellSprite::setEnabled(bool on) {
    if (on)
        showFrame(m_normalFrame.get(), BlockState::Normal);
    else
        showFrame(m_disabledFrame.get(), BlockState::Disabled);
}

void ShapeCellSprite::setHighlight(bool on) {
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    if (on) {
        showFrame(m_highlightFrame.get(), BlockState::Highlight);
        if (!m_lightParticle) {
            m_lightParticle = engine::ParticleSystem::create(kLightParticle);
            if (m_lightParticle) {
                // Centres the emitter in the block: a 72 × 72 picture puts it at (36, 36).
                const engine::Size size = getContentSize();
                m_lightParticle->setPosition(size.width / 2.0f, size.height / 2.0f);
                addChild(m_lightParticle);
            }
        }
        // Runs for a new emitter and for one kept from an earlier highlight, which was stopped
        // when the light went off.
        if (m_lightParticle)
            m_lightParticle->resetSystem();
    } else {
        showFrame(m_normalFrame.get(), BlockState::Normal);
        if (m_lightParticle)
            m_lightParticle->stopSystem();
    }
}

void ShapeCellSprite::setDecor(int decor) {
    m_decor = decor;
    resolveFrames();
    showFrame(m_normalFrame.get(), BlockState::Normal);
    if (decor == BlockDecorManager::kCoinDecor)
        addGoldParticle();
    else
        removeGoldParticle();
}

void ShapeCellSprite::addGoldParticle() {
    // Setting the coin decor twice in a row must not take a second shimmer from the cache.
    if (m_goldParticle)
        return;
    m_goldParticle = ZorvanCache::getParticle(kGoldParticle);
    if (!m_goldParticle)
        return;
    addChild(m_goldParticle);
    zorvan::Align(m_goldParticle).centerX(0.0f).centerY(0.0f);
}

void ShapeCellSprite::removeGoldParticle() {
    if (!m_goldParticle)
        return;
    // Detaching hands the system back to its pool.
    m_goldParticle->removeFromParent();
    // Cleared because the pool may hand the system to another block; it also lets addGoldParticle
    // fetch a new one.
    m_goldParticle = nullptr;
}
