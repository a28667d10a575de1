#include "framework/ui/layout/SpriteMakers.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "framework/ui/widgets/WidgetPictures.h"

namespace zorvan {

namespace {

template <class T>
T* attach(engine::Node* parent, T* node) {
    if (parent && node)
        parent->addChild(node);
    return node;
}

}  // namespace

engine::Sprite* makeSprite(engine::Node* parent, const std::string& name) {
    return attach(parent, makeFrameOrFileSprite(name));
}

engine::NineSliceSprite* makeScale9Sprite(engine::Node* parent, const std::string& name,
                                          const engine::Rect& capInsets) {
    return attach(parent, makeFrameOrFileNineSlice(name, capInsets));
}

}  // namespace zorvan
