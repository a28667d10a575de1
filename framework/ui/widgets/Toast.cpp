/*
 * Builds a message that dismisses itself: init() makes the picture and text, fits one to the other
 * and starts the fade, and show() then attaches the finished node to the running scene. The last
 * action of the sequence removes the node, so a caller that keeps the returned pointer must not
 * rely on it after the animation.
 */
#include "framework/ui/widgets/Toast.h"

#include "engine/actions/ActionGroups.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ui/text/LabelFactory.h"

namespace zorvan {
namespace {

constexpr const char* kBackground = "toast_bg.png";

}  // namespace

Toast* Toast::show(const std::string& text, const engine::Vec2& offset, std::uint8_t backgroundOpacity) {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!scene)
        return nullptr;
    auto* toast = new Toast();
    if (!engine::finishCreate(toast, toast->init(text, offset, backgroundOpacity)))
        return nullptr;
    scene->addChild(toast);
    toast->setLocalZOrder(kZOrder);
    return toast;
}

bool Toast::init(const std::string& text, const engine::Vec2& offset, std::uint8_t backgroundOpacity) {
    if (!Node::init())
        return false;
    engine::NineSliceSprite* background = engine::createNineSliceFromFrameOrFile(kBackground, {12, 12, 8, 12});
    if (!background)
        return false;
    addChild(background);
    engine::Label* label = makeLabel(this, text, 32, engine::Color4B(255, 255, 255, 255));
    engine::Size textSize;
    if (label) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        // The scale counts in the comparison. A height of 0 leaves the height open for the wrapped
        // lines, so the size is read only afterwards.
        if (label->getContentSize().width * label->getScaleX() > kMaxTextWidth)
            label->setDimensions(kMaxTextWidth, 0);
        textSize = label->getContentSize();
    }
    background->setOpacity(backgroundOpacity);
    // Leaves 60 points at each side and 20 above and below: a 200 × 40 text gives a 320 × 80
    // picture.
    background->setContentSize({textSize.width + 120, textSize.height + 40});

    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    setPosition(offset.x + visible.width / 2, offset.y + visible.height / 4);
    // Without cascading, the fade on the toast would not reach the picture and the text.
    setCascadeOpacityEnabled(true);
    background->setCascadeOpacityEnabled(true);
    // Starts invisible, so nothing flashes up before FadeIn takes its first step.
    setOpacity(0);
    runAction(engine::Sequence::create({engine::FadeIn::create(0.2f), engine::DelayTime::create(1.0f),
                                        engine::FadeOut::create(0.2f), engine::RemoveSelf::create()}));
    return true;
}

}  // namespace zorvan
