/*
 * Applies one setting to a node and then, depth first, to its descendants; a null root is ignored,
 * and children attached later keep their own setting.
 */
#include "framework/ui/util/NodeUtils.h"

namespace zorvan {

void setGlobalZOrderRecursively(engine::Node* node, int z) {
    if (!node)
        return;
    node->setGlobalZOrder(static_cast<float>(z));
    for (engine::Node* child : node->getChildren()) setGlobalZOrderRecursively(child, z);
}

void enableCascadeOpacityRecursively(engine::Node* node) {
    if (!node)
        return;
    node->setCascadeOpacityEnabled(true);
    for (engine::Node* child : node->getChildren()) enableCascadeOpacityRecursively(child);
}

}  // namespace zorvan
