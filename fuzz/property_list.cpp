// Property lists and what is read from them: sprite sheets and particle descriptions.
#include "engine/render/ParticleSystem.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto root = engine::parsePropertyList(text, "fuzz.plist");
    if (root) {
        (void)root->getDouble("x");
        (void)root->getString("y");
        (void)root->getBool("z");
        const engine::ParticleDescription description =
            engine::ParticleDescription::fromPlist(*root, fuzz_support::writableDir());
        if (engine::ParticleSystem* particles = engine::ParticleSystem::createWithDescription(description)) {
            // One ordinary frame, then a jump of half a second, thirty times as long, so the
            // update also meets a large step.
            particles->update(1.0f / 60.0f);
            particles->update(0.5f);
        }
    }
    // The same text is now read as a sprite sheet, even when it did not parse above, so this
    // reader meets malformed text too.
    auto* cache = engine::SpriteFrameCache::shared();
    engine::Texture2D* texture = engine::Texture2D::createWithSize(engine::Size(256, 256));
    (void)cache->addSpriteFramesWithFileContent(text, texture, "sheet.plist");
    // The cache is shared and outlives this call, so frames left in it could carry over to the
    // next input.
    cache->removeSpriteFrames();
    fuzz_support::step();  // drains the autorelease pool
    return 0;
}
