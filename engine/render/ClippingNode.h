#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Draws its children only where its stencil (any node tree, not a child) draws, or only outside it
/// when inverted. The stencil enters and exits with the clipping node, so actions run on it.
/// Headless the draw list gets ClipBegin (with the stencil's world bounds), the stencil's commands
/// marked `stencil`, the clipped commands, and ClipEnd.
class ClippingNode : public Node {
public:
    /// Returns an autoreleased clipping node (the stencil may be null).
    static ClippingNode* create(Node* stencil = nullptr);

    [[nodiscard]] Node* getStencil() const { return m_stencil.get(); }
    void setStencil(Node* stencil);
    /// Pixels of the stencil with alpha above the threshold count; 1 (the default) uses the shape alone.
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    [[nodiscard]] float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    [[nodiscard]] bool isInverted() const { return m_inverted; }

    /// The stencil's bounds in world space from the last visit (what a hit test may clip by).
    [[nodiscard]] const Rect& getLastClipRegion() const { return m_lastClipRegion; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> m_stencil;
    float m_alphaThreshold = 1.0f;
    bool m_inverted = false;
    Rect m_lastClipRegion;
};

}  // namespace engine
