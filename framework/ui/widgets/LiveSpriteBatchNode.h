#pragma once

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace zorvan {

/// A group of LiveSprites that share one atlas texture: each child learns the texture, so it can tell which
/// sprite frames belong to the atlas. Only LiveSprites can be added.
class LiveSpriteBatchNode : public engine::Node {
public:
    LiveSpriteBatchNode() = default;
    /// The texture of the sprite frame of that name when one is loaded, else the picture file of that name.
    bool init(const std::string& name);

    [[nodiscard]] bool checkSpriteFrameInBatch(const std::string& name) const;
    [[nodiscard]] engine::Texture2D* getTexture() const { return m_texture.get(); }

    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;

private:
    /// False (checked) for a child that is not a LiveSprite.
    bool adopt(engine::Node* child) const;

    engine::RefPtr<engine::Texture2D> m_texture;  // held, for the same reason as LiveSprite's
};

}  // namespace zorvan
