/*
 * Finds an atlas texture by frame or file name and gives it to each LiveSprite added. Both
 * addChild overloads go through adopt first, so a child of another type is turned away before it
 * joins the tree.
 */
#include "framework/ui/widgets/LiveSpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "framework/ui/widgets/LiveSprite.h"

namespace zorvan {

bool LiveSpriteBatchNode::init(const std::string& name) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared()->getSpriteFrameByName(name))
        m_texture = frame->getTexture();
    else
        m_texture = engine::TextureCache::shared()->addImage(name);
    // A name that matches neither frame nor file leaves the texture null without failing init;
    // checkSpriteFrameInBatch then answers false.
    return Node::init();
}

bool LiveSpriteBatchNode::checkSpriteFrameInBatch(const std::string& name) const {
    return isSpriteFrameOnTexture(name, m_texture.get());
}

bool LiveSpriteBatchNode::adopt(engine::Node* child) const {
    auto* sprite = dynamic_cast<LiveSprite*>(child);
    ENGINE_CHECK(sprite, "LiveSpriteBatchNode", "only live sprites can be added", false);
    // Set before the child is attached, so it knows its atlas by the time the base class adds it.
    sprite->setBatchTexture(m_texture.get());
    return true;
}

void LiveSpriteBatchNode::addChild(engine::Node* child, int localZOrder, int tag) {
    if (adopt(child))
        Node::addChild(child, localZOrder, tag);
}

void LiveSpriteBatchNode::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    if (adopt(child))
        Node::addChild(child, localZOrder, name);
}

}  // namespace zorvan
