#pragma once

#include "engine/render/ClippingNode.h"

#include <string>

namespace engine {
class Sprite;
}

namespace zorvan {
class UrlSprite;
}

/// The player's portrait: a picture clipped to a rounded square with a nine-slice frame, or to a circle
/// with a round frame, and a placeholder portrait while no address is set.
class Avatar : public engine::ClippingNode {
public:
    /// 0 the framed rounded square, 1 the circle; another value builds no mask and no frame.
    enum Type { kSquare = 0, kCircle = 1 };

    /// Use `zorvan::make` or `zorvan::create` with an address and a type.
    Avatar() = default;

    /// Builds the mask and the frame of the type, then shows the address (the placeholder when it is
    /// empty). False when the clipping node cannot be initialised.
    bool init(const std::string& url, int type = kSquare);

    /// Shows another address; an empty one brings the placeholder back.
    void setAvatar(const std::string& url);

    [[nodiscard]] int getType() const { return m_type; }
    [[nodiscard]] const std::string& getUrl() const { return m_url; }
    /// The placeholder portrait while it is shown, else nullptr.
    [[nodiscard]] engine::Sprite* getPlaceholder() const { return m_placeholder; }
    /// The picture of the address, made by the first `setAvatar`.
    [[nodiscard]] zorvan::UrlSprite* getPicture() const { return m_picture; }

private:
    int m_type = kSquare;
    std::string m_url;
    zorvan::UrlSprite* m_picture = nullptr;   // borrowed: a child
    engine::Sprite* m_placeholder = nullptr;  // borrowed: a child while it is shown
};
