/*
 * Builds a scene as large as the director's visible size, anchored at its middle, with that anchor
 * ignored for positioning.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::shared()->getVisibleSize());
    return true;
}

}  // namespace engine
