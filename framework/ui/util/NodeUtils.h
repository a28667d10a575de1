#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <utility>
#include <vector>

namespace zorvan {

/// Constructs a T and calls init(args...) (engine::finishCreate): an autoreleased T the caller does not
/// own, or nullptr when init failed (the object is deleted outright).
template <class T, class... Args>
T* create(Args&&... args) {
    auto* object = new T();
    return engine::finishCreate(object, object->init(std::forward<Args>(args)...));
}

/// As `create`, and the object is added to the parent (when given). When init fails nothing is added.
template <class T, class... Args>
T* make(engine::Node* parent, Args&&... args) {
    T* object = create<T>(std::forward<Args>(args)...);
    if (object && parent)
        parent->addChild(object);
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
