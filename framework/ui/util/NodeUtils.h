#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <utility>
#include <vector>

namespace zorvan {

/// Constructs a T and calls init(args...). When init fails the object is deleted outright (it never
/// entered the reference counting) and nullptr comes back with nothing added. Otherwise the object is
/// added to the parent (when given) and returned autoreleased: the caller does not own it.
template <class T, class... Args>
T* make(engine::Node* parent, Args&&... args) {
    auto* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    if (parent)
        parent->addChild(object);
    object->autorelease();
    return object;
}

/// As `make` without a parent: an autoreleased T, or nullptr when init failed.
template <class T, class... Args>
T* create(Args&&... args) {
    auto* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// The descendant named `id` (never `node` itself), as a T or nullptr. Each child list is scanned from
/// the last child to the first, each child before its subtree. The first name match in a list ends that
/// list: a match of another type gives nullptr there, and the search goes on in the parent's list.
template <class T = engine::Node>
T* findChildById(engine::Node* node, const std::string& id) {
    if (!node)
        return nullptr;
    // Look-ups follow the drawing order: the child drawn on top is found first.
    const std::vector<engine::Node*> children = node->getSortedChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::Node* child = *it;
        if (child->getName() == id)
            return dynamic_cast<T*>(child);
        if (T* found = findChildById<T>(child, id))
            return found;
    }
    return nullptr;
}

/// Sets the global z order of the node and its whole subtree (pre-order).
void setGlobalZOrderRecursively(engine::Node* node, int z);
/// Enables opacity cascading on the node and its whole subtree, so a fade of the root reaches all.
void enableCascadeOpacityRecursively(engine::Node* node);

}  // namespace zorvan
