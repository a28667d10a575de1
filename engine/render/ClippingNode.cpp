/*
 * Places the children's draw commands between a ClipBegin and a ClipEnd, with the stencil's own
 * commands directly after the begin. The stencil is not in the child list, so the lifecycle
 * overrides pass each call on to it: after the base class on entering, before it on leaving.
 */
#include "engine/render/ClippingNode.h"

#include "engine/scene/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!finishCreate(node, node->init()))
        return nullptr;
    node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (m_stencil.get() == stencil)
        return;
    // This reference keeps the old stencil alive through its exit callbacks and past the
    // assignment that lets go of it.
    RefPtr<Node> old = m_stencil;
    if (old && isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    m_stencil = stencil;
    // When the node is not running yet, nothing is called here; onEnter passes the call on later.
    if (stencil && isRunning()) {
        stencil->onEnter();
        stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil)
        m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil)
        m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil)
        m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil)
        m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil)
        m_stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) {
    // An invisible node adds no commands, and getLastClipRegion keeps the value of the previous
    // visit.
    if (!isVisible())
        return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();

    // Remembered because the begin command must precede the stencil's commands, yet its clip
    // region is known only after they are recorded.
    const std::size_t beginIndex = renderer.size();
    DrawCommand begin;
    begin.kind = DrawCommand::Kind::ClipBegin;
    begin.node = this;
    begin.transform = transform;
    begin.rect = Rect(Vec2::ZERO, getContentSize());
    begin.alphaThreshold = m_alphaThreshold;
    begin.inverted = m_inverted;
    begin.globalZOrder = getGlobalZOrder();
    renderer.addCommand(begin);

    if (m_stencil)
        m_stencil->visit(renderer, transform, parentFlags);
    Rect region;
    bool any = false;
    // At this point everything after the begin command came from the stencil. The loop must
    // therefore run before the children are visited, or they would be marked as stencil and widen
    // the region.
    for (std::size_t i = beginIndex + 1; i < renderer.size(); ++i) {
        DrawCommand& command = renderer.at(i);
        command.stencil = true;
        const Rect world = command.transform.applyToRect(command.rect);
        // The first rectangle is taken as it is, so the default one does not enter the union. If
        // the stencil draws nothing, the region stays at its default.
        region = any ? region.unionWithRect(world) : world;
        any = true;
    }
    renderer.at(beginIndex).clipRegion = region;
    m_lastClipRegion = region;

    visitChildrenAndDraw(renderer, transform, parentFlags);

    DrawCommand end;
    end.kind = DrawCommand::Kind::ClipEnd;
    end.node = this;
    end.transform = transform;
    end.globalZOrder = getGlobalZOrder();
    renderer.addCommand(end);
}

}  // namespace engine
