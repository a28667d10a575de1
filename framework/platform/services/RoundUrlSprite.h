#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class ClippingNode;
class Sprite;
}  // namespace engine

namespace zorvan {

/// A remote picture (through UrlImageLoader) clipped to a circle, with an optional circular placeholder and
/// an optional border picture. The node is expected to be square; the circle overlaps its box by 2 on every
/// side. Holds one reference on itself while a load is pending; a result for an address it no longer shows,
/// or a failure, changes nothing. The texture release rule is UrlSprite's.
class RoundUrlSprite : public engine::Node {
public:
    /// Returns an autoreleased node, or nullptr.
    static RoundUrlSprite* create(const engine::Size& size, const std::string& source);

    RoundUrlSprite() = default;
    ~RoundUrlSprite() override;
    /// The size, the source (loading at once when not empty), cascading opacity on.
    bool init(const engine::Size& size, const std::string& source);

    /// Stores the address and loads it when it is not empty (an empty one leaves the picture).
    void displayUrl(const std::string& url);
    void loadImage(const std::string& url);
    /// Does nothing once a picture is shown; otherwise the picture, clipped round, replaces the placeholder.
    void setPlaceHolder(const std::string& picture);
    /// Scales the sprite to cover the box grown by 2 on every side and clips it to that circle; the clipping
    /// node returned (autoreleased) sits at (-2, -2).
    engine::ClippingNode* createRoundSprite(engine::Sprite* sprite);
    void setBorderRes(const std::string& picture);
    void setBorderWidth(float width);
    /// The border picture scaled to the node's width plus twice the border width, centred, above the picture.
    void createBorder();
    /// Applies the release rule to the shown picture's texture.
    void clearTextureCache();

    /// Also switches every direct child.
    void setCascadeOpacityEnabled(bool enabled) override;

    [[nodiscard]] engine::ClippingNode* getPictureNode() const { return m_pictureNode; }
    [[nodiscard]] engine::ClippingNode* getPlaceholder() const { return m_placeholder; }
    [[nodiscard]] engine::Sprite* getBorder() const { return m_border; }
    [[nodiscard]] const std::string& getSource() const { return m_source; }

private:
    void releaseTextureIfOnlyOurs();

    engine::ClippingNode* m_pictureNode = nullptr;  // child
    engine::Sprite* m_pictureSprite = nullptr;      // inside the picture node: whose texture the rule applies to
    engine::Sprite* m_border = nullptr;             // child
    engine::ClippingNode* m_placeholder = nullptr;  // child
    std::string m_borderPicture;
    float m_borderWidth = 0.0f;
    std::string m_source;
};

}  // namespace zorvan
