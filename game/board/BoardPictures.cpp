/*
 * Loads board pictures by name, logging those not found, and computes a node's centre in world
 * space for placing effects.
 */
#include "game/board/BoardPictures.h"

#include "engine/base/Log.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

engine::Sprite* makeBoardPicture(const std::string& name) {
    engine::Sprite* sprite = engine::createSpriteFromFrameOrFile(name);
    if (!sprite)
        engine::log("[Board] missing picture %s, left out", name.c_str());
    return sprite;
}

engine::Vec2 worldCenterOf(const engine::Node* node) {
    engine::Size size = node->getContentSize();
    // Only a node with both sides zero takes the screen size; a 0 by 50 node keeps its own.
    if (size.width == 0.0f && size.height == 0.0f)
        size = engine::Director::shared()->getVisibleSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}
