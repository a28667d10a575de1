/*
 * Builds a parent node that holds one texture and admits only sprites as children. Both factories
 * end in initWithTexture, and both addChild overrides test the child's type before passing it to
 * Node.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, std::size_t capacity) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    if (!texture) {
        log("[SpriteBatchNode] picture not loaded: %s", file.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity) {
    auto* batch = new SpriteBatchNode();
    return finishCreate(batch, batch->initWithTexture(texture, capacity));
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, std::size_t capacity) {
    // Unlike a Sprite, a batch cannot start without a texture, so null fails before the node is
    // initialised.
    if (!texture || !Node::init())
        return false;
    m_texture = texture;
    // Only recorded for getCapacity; it sets no limit on the number of children.
    m_capacity = capacity;
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    // The cast also accepts classes derived from Sprite, and it yields null for a null child, so
    // that fails the check too.
    ENGINE_CHECK(dynamic_cast<Sprite*>(child), "SpriteBatchNode", "only sprites can be added to a batch");
    Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    ENGINE_CHECK(dynamic_cast<Sprite*>(child), "SpriteBatchNode", "only sprites can be added to a batch");
    Node::addChild(child, localZOrder, name);
}

}  // namespace engine
