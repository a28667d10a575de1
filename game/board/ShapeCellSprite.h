#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "game/board/BlockDecorManager.h"
#include "game/board/IVec2.h"

#include <string>

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

/// One block of a draggable piece: the block picture of its decor (normal, disabled or highlighted), a
/// sparkle while it is lit and the pooled gold shimmer while it is a coin cell. Made with zorvan::make.
class ShapeCellSprite : public engine::Sprite {
public:
    ShapeCellSprite() = default;

    /// Shows the normal picture of the decor, which must be a cached frame; false when it is not.
    bool init(int decor);

    [[nodiscard]] std::string getNormalRes() const;
    [[nodiscard]] std::string getHighlightRes() const;
    [[nodiscard]] std::string getDisableRes() const;

    /// The normal picture when on, the disabled one otherwise.
    void setEnabled(bool on);
    /// Lit (highlight picture and sparkle) or back to normal; nothing when unchanged.
    void setHighlight(bool on);
    /// Shows the decor's normal picture; the coin decor brings the gold shimmer, any other removes it.
    void setDecor(int decor);

    [[nodiscard]] int getDecor() const { return m_decor; }
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    [[nodiscard]] const IVec2& getGridPosition() const { return m_gridPosition; }
    void setGridPosition(const IVec2& position) { m_gridPosition = position; }
    /// The pooled shimmer while this is a coin cell, else nullptr.
    [[nodiscard]] engine::Node* getGoldParticle() const { return m_goldParticle; }
    [[nodiscard]] engine::ParticleSystem* getLightParticle() const { return m_lightParticle; }

private:
    /// Looks the decor's three pictures up once: a tray re-evaluated on every move switches them often.
    void resolveFrames();
    void showFrame(engine::SpriteFrame* frame, BlockState state);
    void addGoldParticle();
    void removeGoldParticle();

    IVec2 m_gridPosition;
    bool m_highlighted = false;
    int m_decor = 0;
    int m_shownDecor = 0;  // the decor whose pictures show: a random colour for decor 0, drawn once
    engine::RefPtr<engine::SpriteFrame> m_normalFrame;
    engine::RefPtr<engine::SpriteFrame> m_disabledFrame;
    engine::RefPtr<engine::SpriteFrame> m_highlightFrame;
    engine::ParticleSystem* m_lightParticle = nullptr;  // a child once made
    engine::Node* m_goldParticle = nullptr;             // a pooled child while the cell is a coin
};
