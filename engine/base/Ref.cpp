/*
 * Counts references and defers releases: autorelease queues an object in one process-wide pool,
 * and clear later drops one reference per queued entry, deleting objects that nobody else
 * retained.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++m_referenceCount;
}

void Ref::release() {
    ENGINE_CHECK(m_referenceCount > 0, "Ref", "release of an object with no references");
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    m_objects.push_back(object);
}

// The list is swapped out before the releases, because a destructor may autorelease something
// else; that object lands in the emptied m_objects and waits for the next clear.
void AutoreleasePool::clear() {
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* object : objects) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
