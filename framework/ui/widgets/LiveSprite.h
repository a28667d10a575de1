#pragma once

#include "engine/render/Sprite.h"

#include <string>

/// A sprite that remembers its file and switches its picture between whole files and sprite frames. Inside a
/// zorvan::LiveSpriteBatchNode it notes the batch's atlas texture, so callers can ask whether a frame belongs
/// to that atlas.
class LiveSprite : public engine::Sprite {
public:
    /// Each returns an autoreleased sprite, or nullptr when the picture is missing (or memory is short).
    static LiveSprite* create(const std::string& file);
    static LiveSprite* createWithTexture(engine::Texture2D* texture);
    static LiveSprite* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect);
    static LiveSprite* createWithSpriteFrame(engine::SpriteFrame* frame);

    /// A name the texture cache can load as a picture file shows that whole file (offset reset), even when
    /// a frame has the same name; any other name is looked up as a sprite frame.
    bool setSpriteFrame(const std::string& name) override;
    using Sprite::setSpriteFrame;

    /// Whether a loaded frame of that name lies on this sprite's batch texture.
    [[nodiscard]] bool checkSpriteFrameInBatch(const std::string& name) const;
    void setBatchTexture(engine::Texture2D* texture) { m_batchTexture = texture; }
    [[nodiscard]] engine::Texture2D* getBatchTexture() const { return m_batchTexture.get(); }
    [[nodiscard]] const std::string& getFileName() const { return m_fileName; }

    /// A LiveSprite child takes over this sprite's batch texture.
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;
    /// Leaving the parent also leaves the batch.
    void removeFromParentAndCleanup(bool cleanup) override;

protected:
    LiveSprite() = default;
    bool initWithFile(const std::string& file) override;
    using Sprite::initWithFile;

private:
    void adoptBatchTexture(engine::Node* child) const;

    std::string m_fileName;
    // Held, so a texture the cache drops meanwhile cannot leave a dangling pointer to compare against.
    engine::RefPtr<engine::Texture2D> m_batchTexture;
};

/// Whether a loaded sprite frame's texture is the given one (by the GPU texture name).
[[nodiscard]] bool isSpriteFrameOnTexture(const std::string& frameName, const engine::Texture2D* texture);
