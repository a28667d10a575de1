/*
 * Makes plain and nine-slice sprites through the engine's lookup by name and hangs them on a
 * parent when there is one.
 */
#include "framework/ui/layout/SpriteMakers.h"

#include "engine/render/FrameOrFile.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"

namespace zorvan {

namespace {

template <class T>
T* attach(engine::Node* parent, T* node) {
    // A picture that could not be made never reaches `addChild`; the caller sees the failure as a
    // nullptr result.
    if (parent && node)
        parent->addChild(node);
    return node;
}

}  // namespace

engine::Sprite* makeSprite(engine::Node* parent, const std::string& name) {
    return attach(parent, engine::createSpriteFromFrameOrFile(name));
}

engine::NineSliceSprite* makeScale9Sprite(engine::Node* parent, const std::string& name,
                                          const engine::Rect& capInsets) {
    return attach(parent, engine::createNineSliceFromFrameOrFile(name, capInsets));
}

}  // namespace zorvan
