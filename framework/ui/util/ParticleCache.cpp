/*
 * Forwards particle requests to the pool in m_cache, wrapping the file name as a one-element
 * resource list.
 */
#include "framework/ui/util/ParticleCache.h"

#include "engine/base/Singleton.h"

ParticleCache* ParticleCache::shared() {
    return engine::Singleton<ParticleCache>::get();
}

engine::Node* ParticleCache::getParticle(const std::string& plist) {
    return m_cache.get({plist});
}

void ParticleCache::preload(const std::string& plist, int count) {
    m_cache.preload({plist}, count);
}
