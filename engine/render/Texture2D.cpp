/*
 * Builds textures either from a decoded image, whose bytes are copied, or from a bare size without
 * pixels. Each factory constructs the object, runs the matching init step and passes the object
 * together with its success flag to finishCreate.
 */
#include "engine/render/Texture2D.h"

#include <atomic>
#include <cmath>

namespace engine {
namespace {

std::atomic<std::uint32_t> g_nextName{1};

}  // namespace

Texture2D::Texture2D() : m_name(g_nextName.fetch_add(1)) {}

Texture2D* Texture2D::createWithImage(const Image* image) {
    auto* texture = new Texture2D();
    return finishCreate(texture, texture->initWithImage(image));
}

Texture2D* Texture2D::createWithSize(const Size& size) {
    auto* texture = new Texture2D();
    return finishCreate(texture, texture->initWithSize(size));
}

bool Texture2D::initWithImage(const Image* image) {
    if (!image || !image->hasPixels())
        return false;
    m_pixelsWide = image->getWidth();
    m_pixelsHigh = image->getHeight();
    m_pixelFormat = image->getPixelFormat();
    m_pixels.assign(image->getData(), image->getData() + image->getDataLen());
    return true;
}

bool Texture2D::initWithSize(const Size& size) {
    // The negated comparison also rejects NaN, which a plain `< 0` test would let through to
    // lround; zero is accepted.
    if (!(size.width >= 0.0f) || !(size.height >= 0.0f))
        return false;
    m_pixelsWide = static_cast<int>(std::lround(size.width));
    m_pixelsHigh = static_cast<int>(std::lround(size.height));
    m_pixelFormat = PixelFormat::RGBA8888;
    return true;
}

}  // namespace engine
