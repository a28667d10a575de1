#include "framework/ui/util/ZorvanCache.h"

#include "engine/base/ResetHooks.h"

std::unordered_map<std::int32_t, std::unique_ptr<CacheBase>> ZorvanCache::_cacheEngineBuckets = [] {
    std::unordered_map<std::int32_t, std::unique_ptr<CacheBase>> buckets;
    buckets.max_load_factor(1.0f);
    return buckets;
}();
ZorvanCache* ZorvanCache::_zorvanCache = nullptr;

ZorvanCache::ZorvanCache() {
    _cacheEngineBuckets[static_cast<std::int32_t>(Type::Particle)] = std::make_unique<ParticleCacheImpl>();
    _cacheEngineBuckets[static_cast<std::int32_t>(Type::SpineAnimation)] = std::make_unique<SpineAnimationCache>();
    _cacheEngineBuckets[static_cast<std::int32_t>(Type::Sprite)] = std::make_unique<SpriteCache>();
}

ZorvanCache* ZorvanCache::shared() {
    if (!_zorvanCache) {
        static const bool hookRegistered = [] {
            engine::registerResetHook([] { ZorvanCache::resetForTest(); });
            return true;
        }();
        (void)hookRegistered;
        _zorvanCache = new ZorvanCache();
    }
    return _zorvanCache;
}

void ZorvanCache::resetForTest() {
    // Pooled nodes that are still attached live on in their parents.
    _cacheEngineBuckets.clear();
    delete _zorvanCache;
    _zorvanCache = nullptr;
}

CacheBase* ZorvanCache::getCache(Type type) {
    auto it = _cacheEngineBuckets.find(static_cast<std::int32_t>(type));
    return it == _cacheEngineBuckets.end() ? nullptr : it->second.get();
}

engine::Node* ZorvanCache::getCachedObject(CacheBase::ResourceList list, Type type) {
    CacheBase* cache = getCache(type);
    return cache ? cache->get(list) : nullptr;
}

void ZorvanCache::preload(CacheBase::ResourceList list, Type type, int count) {
    shared();
    preloadCachedObject(list, type, count);
}

void ZorvanCache::preloadCachedObject(CacheBase::ResourceList list, Type type, int count) {
    if (CacheBase* cache = getCache(type))
        cache->preload(list, count);
}

void ZorvanCache::preloadParticle(const std::string& plist, int count) {
    preload({plist}, Type::Particle, count);
}

void ZorvanCache::preloadSpineAnimation(const std::string& skeleton, int count) {
    preload({skeleton, std::string()}, Type::SpineAnimation, count);
}

engine::Node* ZorvanCache::getParticle(const std::string& plist) {
    shared();
    return getCachedObject({plist}, Type::Particle);
}

engine::Node* ZorvanCache::getSprite(const std::string& name) {
    shared();
    return getCachedObject({name}, Type::Sprite);
}

engine::Node* ZorvanCache::getSpineAnimation(const std::string& skeleton, const std::string& atlas) {
    shared();
    return getCachedObject({skeleton, atlas}, Type::SpineAnimation);
}

void ZorvanCache::setParticleResetCallback(CacheBase::ResetCallback callback) {
    shared();
    getCache(Type::Particle)->setResetCallback(std::move(callback));
}

void ZorvanCache::setSpineAnimationResetCallback(CacheBase::ResetCallback callback) {
    shared();
    getCache(Type::SpineAnimation)->setResetCallback(std::move(callback));
}

void ZorvanCache::setSpriteResetCallback(CacheBase::ResetCallback callback) {
    shared();
    getCache(Type::Sprite)->setResetCallback(std::move(callback));
}

void ZorvanCache::clearAll() {
    shared();
    clearAllCachedObjects();
}

void ZorvanCache::clearAllCachedObjects() {
    for (auto& [type, cache] : _cacheEngineBuckets) cache->clear();
}
