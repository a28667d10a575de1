#pragma once

#include "framework/ui/util/CacheBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {
template <class T>
class Singleton;
}

/// The process-wide registry of node pools: particle systems, skeletal animations and sprites. The
/// operations documented "creates" make the registry on first use; the others find no pool before it.
/// Main thread only. The reset hooks destroy it between tests.
class ZorvanCache {
public:
    enum class Type : std::int32_t { Particle = 0, SpineAnimation = 1, Sprite = 2 };

    /// The registry (creates).
    static ZorvanCache* shared();

    /// A free node of the kind's pool (see CacheBase::get); nullptr for a kind without a pool.
    static engine::Node* getCachedObject(CacheBase::ResourceList list, Type type);
    /// Makes `count` nodes in the kind's pool; the first also creates the registry.
    static void preload(CacheBase::ResourceList list, Type type, int count);
    static void preloadCachedObject(CacheBase::ResourceList list, Type type, int count);
    /// `count` particle systems of the property-list file (creates).
    static void preloadParticle(const std::string& plist, int count);
    /// `count` skeletons, their atlas derived from the skeleton's name (creates).
    static void preloadSpineAnimation(const std::string& skeleton, int count);

    /// A particle system of the file, emitting from its start; the caller attaches it (creates).
    static engine::Node* getParticle(const std::string& plist);
    static engine::Node* getSprite(const std::string& name);
    /// A skeleton of the file; an entry made with one atlas serves every later atlas (creates).
    static engine::Node* getSpineAnimation(const std::string& skeleton, const std::string& atlas);

    /// Replace the reset callback of a kind's pool (create).
    static void setParticleResetCallback(CacheBase::ResetCallback callback);
    static void setSpineAnimationResetCallback(CacheBase::ResetCallback callback);
    static void setSpriteResetCallback(CacheBase::ResetCallback callback);

    /// Empties every pool; the first also creates the registry.
    static void clearAll();
    static void clearAllCachedObjects();

    /// The kind's pool, or nullptr (tests and benchmarks look inside).
    [[nodiscard]] static CacheBase* getCache(Type type);

    ZorvanCache(const ZorvanCache&) = delete;
    ZorvanCache& operator=(const ZorvanCache&) = delete;

private:
    friend class engine::Singleton<ZorvanCache>;
    /// Fills the table with one pool of each kind.
    ZorvanCache();
    ~ZorvanCache() = default;

    // Kind -> pool. Pooled nodes that are still attached live on in their parents when it goes.
    std::unordered_map<std::int32_t, std::unique_ptr<CacheBase>> _cacheEngineBuckets;
};
