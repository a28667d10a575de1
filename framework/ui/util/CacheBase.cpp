/*
 * Keeps created nodes by resource key and hands them out again once they are detached. get looks
 * for a parentless node under the key, has preload make more through the subclass's create when
 * there is none, and runs the reset callback on the result. The particle and skeleton pools add
 * their own reset after that. Since having a parent is the only mark of a busy node, get returns
 * the same node again until it is attached.
 */
#include "framework/ui/util/CacheBase.h"

#include "engine/base/Log.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/SpineAnimation.h"

namespace {

std::string secondOf(CacheBase::ResourceList list) {
    return list.size() > 1 ? *(list.begin() + 1) : std::string();
}

}  // namespace

CacheBase::CacheBase() {
    m_entries.max_load_factor(1.0f);
}

void CacheBase::clear() {
    m_entries.clear();
}

const engine::RefVector<engine::Node>* CacheBase::getEntry(const std::string& key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

void CacheBase::preload(ResourceList list, int count) {
    if (list.size() == 0)
        return;
    // The entry is created before any node is, and it stays even if create fails. get relies on
    // this: its second find succeeds for a key whose resource is missing.
    engine::RefVector<engine::Node>& nodes = m_entries[*list.begin()];
    for (int i = 0; i < count; ++i) {
        engine::Node* node = create(list);
        if (!node)
            return;  // the resource is missing: making more would fail the same way
        nodes.pushBack(node);
    }
}

engine::Node* CacheBase::findFree(const engine::RefVector<engine::Node>& nodes) {
    // The scan runs in insertion order, so its cost grows with the number of busy nodes under the
    // key.
    for (engine::Node* node : nodes)
        if (isObjectValid(node))
            return node;
    return nullptr;
}

engine::Node* CacheBase::get(ResourceList list) {
    if (list.size() == 0) {
        engine::log("[ZorvanCache] request without a resource");
        return nullptr;
    }
    const std::string& key = *list.begin();
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        preload(list, m_batchSize);
        it = m_entries.find(key);
    }
    engine::Node* node = findFree(it->second);
    // Reached when all nodes are busy, when the entry is empty, or when the first preload made
    // nothing; in the last case creation is tried a second time.
    if (!node) {
        preload(list, m_batchSize);
        node = findFree(it->second);
    }
    if (node)
        resetNodeStates(node);
    return node;
}

bool CacheBase::isObjectValid(engine::Node* node) {
    return node && node->getParent() == nullptr;
}

void CacheBase::resetNodeStates(engine::Node* node) {
    if (m_resetCallback)
        m_resetCallback(node);
}

engine::Node* ParticleCacheImpl::get(ResourceList list) {
    engine::Node* node = CacheBase::get(list);
    // The cast of a null node is null too, so a failed request passes straight through.
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(node))
        system->resetSystem();
    return node;
}

engine::Node* ParticleCacheImpl::create(ResourceList list) {
    return engine::ParticleSystem::create(*list.begin());
}

void ParticleCacheImpl::clearCacheForFile(const std::string& file) {
    auto it = m_entries.find(file);
    // The next get finds the entry without nodes and makes a new one from the file.
    if (it != m_entries.end())
        it->second.clear();
}

engine::Node* SpineAnimationCache::get(ResourceList list) {
    engine::Node* node = CacheBase::get(list);
    if (node) {
        // Runs after the reset callback, so it overrides a rotation or opacity set there.
        node->setRotation(0.0f);
        node->setOpacity(255);
    }
    return node;
}

engine::Node* SpineAnimationCache::create(ResourceList list) {
    // The qualified name is needed, as plain create would find this class's own member.
    return zorvan::create<zorvan::SpineAnimation>(*list.begin(), secondOf(list));
}

engine::Node* SpriteCache::create(ResourceList list) {
    return engine::createSpriteFromFrameOrFile(*list.begin());
}
