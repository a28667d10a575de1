#include "framework/ui/util/ParticleCache.h"

#include "engine/base/ResetHooks.h"

ParticleCache* ParticleCache::shared() {
    static ParticleCache* cache = [] {
        auto* created = new ParticleCache();
        engine::registerResetHook([] { ParticleCache::shared()->m_cache.clear(); });
        return created;
    }();
    return cache;
}

engine::Node* ParticleCache::getParticle(const std::string& plist) {
    return m_cache.get({plist});
}

void ParticleCache::preload(const std::string& plist, int count) {
    m_cache.preload({plist}, count);
}
