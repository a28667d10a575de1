/*
 * Shows one picture centred over a black layer the size of the visible screen and closes itself on
 * a tap or a key release. Listeners live only between onEnter and onExit. Both ways of closing end
 * in dismiss, which lets the first call through and leaves the removal to an action.
 */
#include "framework/ui/widgets/PictureView.h"

#include "engine/actions/ActionGroups.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/ui/scenes/EventRegistration.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"

#include <algorithm>

namespace zorvan {

bool PictureView::init(const std::string& picture) {
    if (!Widget::init())
        return false;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)), -1);

    // A picture that cannot be loaded does not fail init: the view then opens plain black and
    // closes in the same way.
    engine::Sprite* sprite = engine::createSpriteFromFrameOrFile(picture);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    if (sprite) {
        addChild(sprite);
        m_picture = sprite;
        float width = sprite->getContentSize().width;
        float height = sprite->getContentSize().height;
        // Areas are compared, not sides. On a 1000 x 500 screen, 2000 x 1000 is halved to fit,
        // while 2000 x 100 has less area, skips this step and is cut to 1000 x 100 below.
        if (width > 0.0f && height > 0.0f && width * height > visible.width * visible.height) {
            const float factor = std::min(visible.width / width, visible.height / height);
            width *= factor;
            height *= factor;
        }
        // Resized, not scaled: a side longer than the screen is cut to it.
        sprite->setContentSize({std::min(width, visible.width), std::min(height, visible.height)});
    }
    setContentSize(visible);
    if (sprite)
        Align(sprite).centerX(0).centerY(0);
    Align(this).centerX(0).centerY(0);
    return true;
}

void PictureView::onEnter() {
    Widget::onEnter();
    registerTouchEvents(this)->setSwallowTouches(true);
    registerKeyboardEvents(this);
}

void PictureView::onExit() {
    // Undoes the registrations of onEnter, so entering again does not leave two sets of listeners.
    getEventDispatcher()->removeEventListenersForTarget(this);
    Widget::onExit();
}

bool PictureView::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Claiming the touch is what makes its end arrive at onTouchEnded.
    return true;
}

void PictureView::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    dismiss();
}

void PictureView::onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

void PictureView::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    if (code == engine::KeyCode::Back || code == engine::KeyCode::Backspace)
        dismiss();
}

void PictureView::dismiss() {
    // A tap and a key release can both arrive during the 0.1 s of closing; the second must not
    // start the actions again.
    if (m_dismissing)
        return;
    m_dismissing = true;
    if (ShallowTouches* blocker = zorvan::create<ShallowTouches>())
        addChild(blocker, 1000);
    // Fade and shrink run side by side for the same 0.1 s, and the removal waits for the fade to
    // end.
    runAction(
        engine::Spawn::create({engine::Sequence::create({engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}),
                               engine::ScaleTo::create(0.1f, 0.0f)}));
}

}  // namespace zorvan
