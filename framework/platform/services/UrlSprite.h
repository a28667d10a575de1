#pragma once

#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>

namespace engine {
class NineSliceSprite;
}

namespace zorvan {

/// A sprite of fixed size that shows a remote picture (through UrlImageLoader) scaled to fit its box, with
/// an optional turning loading picture, failure picture and stretchable placeholder. While a load is pending
/// the sprite holds one reference on itself; a result for an address it no longer shows is dropped.
///
/// Texture release rule: a texture this sprite shows leaves the texture cache when only the cache and this
/// sprite hold it; a texture other nodes show stays cached.
class UrlSprite : public engine::Sprite {
public:
    enum LoadState : std::int32_t { kLoading = 0, kFailed = 1, kLoaded = 2 };

    /// Returns an autoreleased sprite, or nullptr when init fails. A non-empty source starts loading at
    /// once, whatever its form.
    static UrlSprite* create(const engine::Size& size, const std::string& source);

    UrlSprite() = default;
    ~UrlSprite() override;
    /// An empty sprite of the box size; starts loadImage(source) when the source is not empty.
    virtual bool init(const engine::Size& size, const std::string& source);

    /// Empty, or the address already shown: nothing. "http..." (longer than 3): a remote load. Anything else
    /// is a local picture (sprite frame when cached, else file), shown at once.
    void setUrl(const std::string& url);
    /// Shows a local picture at once.
    void loadLocalImage(const std::string& picture);
    /// Starts a remote load: the current texture is let go (release rule) and the sprite shows loading.
    void loadImage(const std::string& url);
    /// Stores the state and shows it: loading, loaded, or (any other value) failed.
    void setState(LoadState state);
    [[nodiscard]] LoadState getState() const { return m_state; }

    /// Used from the next showLoading() / showFaided() on.
    void setLoadingImage(const std::string& picture) { m_loadingPicture = picture; }
    void setFailedImage(const std::string& picture) { m_failurePicture = picture; }
    /// Ignored once loaded: shows the picture as the sprite's own, at the box size.
    void setPlaceHolder(const std::string& picture);
    /// A nine-slice placeholder child of the box size, centred, shown while loading and after a failure.
    void setScale9PlaceHolder(const std::string& picture, const engine::Rect& capInsets);

    /// Applies the release rule; when the texture left the cache, the sprite shows none.
    void removeTextureIfNeed();
    /// Forgets the address, applies the release rule and shows no texture.
    void clearUrl();

    [[nodiscard]] const std::string& getSource() const { return m_source; }
    [[nodiscard]] const std::string& getPicture() const { return m_picture; }
    [[nodiscard]] const engine::Size& getBoxSize() const { return m_boxSize; }
    [[nodiscard]] engine::Sprite* getLoadingIndicator() const { return m_loadingIndicator; }
    [[nodiscard]] engine::Sprite* getFailureNode() const { return m_failureNode; }
    [[nodiscard]] engine::NineSliceSprite* getPlaceholder() const { return m_placeholder; }

    /// Leaving the scene lets a remote texture go (release rule) and forgets the address, so a pending
    /// load is dropped when it ends.
    void onExit() override;

protected:
    virtual void showLoading();
    virtual void showLoaded();
    virtual void showFaided();

private:
    void handleResult(const std::string& url, bool ok, const std::string& path);
    /// Removes the texture from the cache when only the cache and this sprite hold it; true when it did.
    bool releaseTextureIfOnlyOurs();
    /// No texture, the box size, unscaled.
    void showNothing();
    /// A new child sprite of the picture, or the existing one switched to it; centred.
    engine::Sprite* showPictureIn(engine::Sprite* existing, const std::string& picture);

    LoadState m_state = kLoading;
    engine::Size m_boxSize;
    std::string m_source;
    std::string m_loadingPicture;
    std::string m_failurePicture;
    std::string m_picture;
    engine::Sprite* m_loadingIndicator = nullptr;      // child
    engine::Sprite* m_failureNode = nullptr;           // child
    engine::NineSliceSprite* m_placeholder = nullptr;  // child
};

}  // namespace zorvan
