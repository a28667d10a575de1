#pragma once

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

/// A parent for many sprites of one texture (a renderer draws them in one batch). Only sprites can
/// be added; each keeps its own actions.
class SpriteBatchNode : public Node {
public:
    static constexpr std::size_t kDefaultCapacity = 29;

    /// Each returns an autoreleased batch, or nullptr (logged) when the picture is missing.
    static SpriteBatchNode* create(const std::string& file, std::size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = kDefaultCapacity);

    [[nodiscard]] Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    [[nodiscard]] std::size_t getCapacity() const { return m_capacity; }

    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;

protected:
    SpriteBatchNode() = default;
    virtual bool initWithTexture(Texture2D* texture, std::size_t capacity);

private:
    RefPtr<Texture2D> m_texture;
    std::size_t m_capacity = kDefaultCapacity;
};

}  // namespace engine
