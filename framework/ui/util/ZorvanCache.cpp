/*
 * Routes static requests for pooled nodes to one pool per kind, held in a table inside a
 * singleton. Look-ups go through getCache, which only peeks at the singleton, so entry points that
 * must work on first use call shared() beforehand. The constructor fills the whole table, and the
 * pools do the actual reuse and creation of nodes.
 */
#include "framework/ui/util/ZorvanCache.h"

#include "engine/base/Singleton.h"

ZorvanCache::ZorvanCache() {
    _cacheEngineBuckets.max_load_factor(1.0f);
    _cacheEngineBuckets[static_cast<std::int32_t>(Type::Particle)] = std::make_unique<ParticleCacheImpl>();
    _cacheEngineBuckets[static_cast<std::int32_t>(Type::SpineAnimation)] = std::make_unique<SpineAnimationCache>();
    _cacheEngineBuckets[static_cast<std::int32_t>(Type::Sprite)] = std::make_unique<SpriteCache>();
}

ZorvanCache* ZorvanCache::shared() {
    return engine::Singleton<ZorvanCache>::get();
}

CacheBase* ZorvanCache::getCache(Type type) {
    // Before the registry exists no kind has a pool; asking does not make it.
    ZorvanCache* self = engine::Singleton<ZorvanCache>::peek();
    if (!self)
        return nullptr;
    // Uses find because operator[] would insert a null pool for an unknown kind, which
    // clearAllCachedObjects would then dereference.
    auto it = self->_cacheEngineBuckets.find(static_cast<std::int32_t>(type));
    return it == self->_cacheEngineBuckets.end() ? nullptr : it->second.get();
}

engine::Node* ZorvanCache::getCachedObject(CacheBase::ResourceList list, Type type) {
    CacheBase* cache = getCache(type);
    return cache ? cache->get(list) : nullptr;
}

void ZorvanCache::preload(CacheBase::ResourceList list, Type type, int count) {
    // Called for its side effect: without a registry the next line would find no pool and silently
    // preload nothing.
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
    // The list has the same order as in getSpineAnimation, skeleton first and atlas second.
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
    // The result needs no null check, because shared() has just run and the constructor registers
    // this kind. The other two setters rely on the same rule, so the constructor must keep an
    // entry for each kind they use.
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
    // Leaves an existing but empty registry behind, even when none existed before.
    shared();
    clearAllCachedObjects();
}

void ZorvanCache::clearAllCachedObjects() {
    // Peeking means that clearing before first use builds nothing. The pools stay in the table, so
    // getCache still finds them afterwards.
    if (ZorvanCache* self = engine::Singleton<ZorvanCache>::peek())
        for (auto& [type, cache] : self->_cacheEngineBuckets) cache->clear();
}
