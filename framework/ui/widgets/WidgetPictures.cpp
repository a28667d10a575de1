/*
 * Forwards each call unchanged to the engine's frame-or-file helpers, so that widgets such as
 * WrapContent reach them through one small header.
 */
#include "framework/ui/widgets/WidgetPictures.h"

#include "engine/render/FrameOrFile.h"

namespace zorvan {

engine::Sprite* makeFrameOrFileSprite(const std::string& name) {
    return engine::createSpriteFromFrameOrFile(name);
}

engine::NineSliceSprite* makeFrameOrFileNineSlice(const std::string& name, const engine::Rect& capInsets) {
    return engine::createNineSliceFromFrameOrFile(name, capInsets);
}

void showFrameOrFile(engine::Sprite* sprite, const std::string& name) {
    engine::showFrameOrFile(sprite, name);
}

}  // namespace zorvan
