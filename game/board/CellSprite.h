#pragma once

#include "engine/render/Sprite.h"

#include <string>

namespace engine {
class ParticleSystem;
}

/// The visible block of one board cell. It stays on the board for the whole scene: an empty cell is shown
/// at scale 0 and opacity 0, and filling it brings it back to `fillScale`. The cell knows its picture, its
/// decor and its effects; the scene says when to fill, empty, clear, light up, freeze and fall.
///
/// Only the position setter records homePosition; the cell's own moves and its actions go through the
/// engine's non-virtual position path, so they never move its home.
class CellSprite : public engine::Sprite {
public:
    CellSprite() = default;

    /// Shows the normal block picture of decor 1, which must be a cached frame of non-zero width; false
    /// otherwise. `cellSize` is truncated to whole points.
    bool init(float cellSize);

    /// Records the point as the cell's home and moves there.
    void setPosition(const engine::Vec2& position) override;
    using engine::Sprite::setPosition;

    [[nodiscard]] std::string getCellRes() const;
    /// The highlight picture the highlight rule picks for a dragged piece of `decor`.
    [[nodiscard]] std::string getCellHighlightRes(int decor) const;

    /// Shows a block of the decor at once; nothing when already filled (the decor stays).
    void fill(int decor);
    /// Shows a block of the decor growing in; nothing when already filled.
    void unfold(int decor);
    /// Hides the block at once and puts the cell back home; nothing when empty.
    void empty();
    /// Empties a filled cell with the clear effect; `order` is its place along the cleared line and
    /// `decor` the colour of its particles.
    void clearFill(int order, int decor);
    /// Lights the cell (raised and enlarged) as part of a line the dragged piece of `decor` would clear,
    /// or back down; nothing when unchanged.
    virtual void setHighlight(bool on, int decor);
    /// The clear effect: "anim/cat_kill_cell" bursting into the decor's particles `order` × 0.03 s late.
    virtual void runClearAnim(int order, int decor);
    /// Flashes the landing light over the cell; only while it is in a scene.
    void showCubeLight();
    /// A self-removing particle system of the file at the cell's centre on the running scene, over
    /// everything (z 501); only while the cell is in a scene.
    void createParticle(const std::string& plist);
    /// Fades the dark overlay in (freeze) or out and away (unfreeze) after `delay` seconds.
    void freeze(float delay);
    void unfreeze(float delay);
    /// Drops the cell off the bottom of the screen along a random curve; it ends empty and back home.
    void fall(float delay);

    [[nodiscard]] bool isFilled() const { return m_filled; }
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    [[nodiscard]] int getCellSize() const { return m_cellSize; }
    [[nodiscard]] int getDecor() const { return m_decor; }
    [[nodiscard]] const engine::Vec2& getHomePosition() const { return m_homePosition; }
    [[nodiscard]] float getFillScale() const { return m_fillScale; }
    [[nodiscard]] engine::Sprite* getFreezeSprite() const { return m_freezeSprite; }
    [[nodiscard]] engine::ParticleSystem* getLightParticle() const { return m_lightParticle; }
    /// The pooled shimmer while the cell shows a coin, else nullptr.
    [[nodiscard]] engine::Node* getGoldParticle() const { return m_goldParticle; }

private:
    void removeGoldParticle();
    void showPicture(const std::string& name);
    [[nodiscard]] engine::Vec2 contentCenter() const;

    bool m_filled = false;
    bool m_highlighted = false;
    int m_cellSize = 0;
    int m_decor = 0;
    engine::Vec2 m_homePosition;
    float m_fillScale = 1.0f;
    engine::Sprite* m_freezeSprite = nullptr;           // a child while frozen
    engine::ParticleSystem* m_lightParticle = nullptr;  // a child once made
    engine::Node* m_goldParticle = nullptr;             // a pooled child while the cell is a coin
};

/// The clear particles of a decor: "particle/cell_clear/<kind>_<decor>.plist", the coin cell using 4.
[[nodiscard]] std::string getDustParticlePath(int decor);
[[nodiscard]] std::string getSparvelParticlePath(int decor);
[[nodiscard]] std::string getLightParticlePath(int decor);
