#pragma once

#include "engine/base/RefContainers.h"
#include "engine/scene/Node.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>

/// A pool of one kind of node. Nodes stay in the pool for good; a node is free while it has no parent
/// and busy while it is attached somewhere, so detaching a node gives it back. Callers attach a node
/// before they take the next one of the same key. Main thread only.
///
/// A request names its resource by a short list of strings: the first is the key and the resource the
/// node is made from; kinds that need more read the second (the skeleton's atlas). Requests with the
/// same first string share one entry, whatever their other strings.
class CacheBase {
public:
    using ResourceList = std::initializer_list<std::string>;
    using ResetCallback = std::function<void(engine::Node*)>;

    CacheBase();
    virtual ~CacheBase() = default;
    CacheBase(const CacheBase&) = delete;
    CacheBase& operator=(const CacheBase&) = delete;

    /// Drops the pool's reference to every pooled node and forgets every entry.
    virtual void clear();
    /// A free node of the key, reset for reuse; a new one when all are busy. nullptr (nothing added)
    /// when the list is empty or no node can be made. The caller does not own the node.
    virtual engine::Node* get(ResourceList list);
    /// A new node of the pool's kind, autoreleased, or nullptr.
    virtual engine::Node* create(ResourceList list) = 0;
    /// Whether a pooled node may be handed out: it has no parent.
    virtual bool isObjectValid(engine::Node* node);
    /// Runs the reset callback, when one is set.
    virtual void resetNodeStates(engine::Node* node);

    /// Makes `count` nodes for the key now (fewer when making one fails).
    void preload(ResourceList list, int count);
    void setResetCallback(ResetCallback callback) { m_resetCallback = std::move(callback); }

    /// The pooled nodes of a key, or nullptr when it has no entry.
    [[nodiscard]] const engine::RefVector<engine::Node>* getEntry(const std::string& key) const;

protected:
    std::unordered_map<std::string, engine::RefVector<engine::Node>> m_entries;

private:
    [[nodiscard]] engine::Node* findFree(const engine::RefVector<engine::Node>& nodes);

    ResetCallback m_resetCallback;
    int m_batchSize = 1;  // nodes made whenever a key has no free node
};

/// Particle systems by property-list file; a node handed out emits again from its start.
class ParticleCacheImpl : public CacheBase {
public:
    engine::Node* get(ResourceList list) override;
    engine::Node* create(ResourceList list) override;
    /// Drops the pool's nodes of that file; its entry stays, empty.
    void clearCacheForFile(const std::string& file);
};

/// Skeletal animations by skeleton file (the second string names the atlas, empty to derive it); a
/// node handed out has rotation 0 and opacity 255.
class SpineAnimationCache : public CacheBase {
public:
    engine::Node* get(ResourceList list) override;
    engine::Node* create(ResourceList list) override;
};

/// Sprites by sprite-frame name, else by picture file; handed out as their last user left them.
class SpriteCache : public CacheBase {
public:
    engine::Node* create(ResourceList list) override;
};
