#pragma once

#include "engine/base/Singleton.h"
#include "framework/ui/util/CacheBase.h"

#include <string>

/// A particle pool of its own, apart from ZorvanCache's. Main thread only; a reset hook empties it.
class ParticleCache {
public:
    /// Created on first use.
    static ParticleCache* shared();

    /// A free particle system of the file, emitting from its start; the caller attaches it.
    engine::Node* getParticle(const std::string& plist);
    void preload(const std::string& plist, int count);

    ParticleCache(const ParticleCache&) = delete;
    ParticleCache& operator=(const ParticleCache&) = delete;

private:
    friend class engine::Singleton<ParticleCache>;

    ParticleCache() = default;

    ParticleCacheImpl m_cache;
};
