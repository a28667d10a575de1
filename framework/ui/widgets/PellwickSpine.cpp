#include "framework/ui/widgets/PellwickSpine.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"

#include <cstdint>

namespace zorvan {
namespace {

constexpr const char* kRandomPlayKey = "random_play";

const std::string& pickName(const std::vector<std::string>& names) {
    const auto r = static_cast<std::size_t>(engine::Random::shared()->randNonNegative());
    return names[r % names.size()];
}

/// The pause after an animation: equal bounds pause exactly that long, otherwise the maximum is never drawn.
float pauseBetween(int minInterval, int maxInterval) {
    if (minInterval == maxInterval)
        return static_cast<float>(maxInterval);
    // 64 bits: the span of two extreme ints does not fit in 32. C++'s remainder keeps the sign of the
    // random number, so reversed bounds still give a pause at or above the first one.
    const std::int64_t span = static_cast<std::int64_t>(maxInterval) - minInterval;
    const std::int64_t r = engine::Random::shared()->randNonNegative();
    return static_cast<float>(minInterval + r % span);
}

}  // namespace

PellwickSpine* PellwickSpine::createWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                 float scale) {
    auto* node = new PellwickSpine();
    return engine::finishCreate(node, node->initWithJsonFile(skeletonFile, atlasFile, scale));
}

PellwickSpine* PellwickSpine::createWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                   float scale) {
    auto* node = new PellwickSpine();
    return engine::finishCreate(node, node->initWithBinaryFile(skeletonFile, atlasFile, scale));
}

void PellwickSpine::forceReleaseTexture() {
    for (const std::string& page : getAtlasPages()) engine::TextureCache::shared()->removeTextureForKey(page);
}

void PellwickSpine::randomAnimation(int trackIndex, const std::vector<std::string>& names, int minInterval,
                                    int maxInterval) {
    if (names.empty()) {
        engine::log("[SpineAnimation] random animation without names on track %d", trackIndex);
        return;
    }
    setAnimation(trackIndex, pickName(names), false);
    // The listener and the timer capture the skeleton raw: both belong to it and die with it.
    setCompleteListener([this, trackIndex, names, minInterval, maxInterval](engine::TrackEntry* entry) {
        if (!entry || entry->getTrackIndex() != trackIndex)
            return;
        scheduleOnce([this, trackIndex, names](float) { setAnimation(trackIndex, pickName(names), false); },
                     pauseBetween(minInterval, maxInterval), kRandomPlayKey);
    });
}

}  // namespace zorvan
