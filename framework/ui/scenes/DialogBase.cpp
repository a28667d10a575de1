/*
 * Runs the whole life of a modal dialog, from building its content to removing it from its scene.
 * init() asks the subclass for the content and starts the enter animation; onEnter() then binds
 * touch and key listeners, whose handlers may call dismiss(), and the exit animation removes the
 * node. Default opacity and style, the list of kept dialogs and the count of showing ones live in
 * one process-wide state. onEnter() and onExit() keep that count and the listeners paired, so an
 * override must call the base version.
 */
#include "framework/ui/scenes/DialogBase.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionScene.h"
#include "framework/ui/scenes/EventRegistration.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ScreenUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/WidgetPictures.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace zorvan {
namespace {

struct DialogState {
    std::uint8_t defaultBgOpacity = 102;
    DialogBase::AnimationStyle defaultStyle = DialogBase::AnimationStyle::Pop;
    std::vector<DialogBase*> kept;  // not retained: a dialog leaves the list when it leaves the stage
    std::atomic<int> showing{0};    // dialogs on the stage
};

DialogState& state() {
    return *engine::Singleton<DialogState>::get();
}

/// Where a sliding style starts (enter) or ends (exit), relative to the content's place.
engine::Vec2 slideOffset(DialogBase::AnimationStyle style) {
    // With y pointing up and a visible area of 1280 x 720, FromTop gives (0, 720): content that
    // rests at (640, 360) starts at (640, 1080) and leaves towards the same point.
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    switch (style) {
        case DialogBase::AnimationStyle::FromTop:
            return {0.0f, visible.height};
        case DialogBase::AnimationStyle::FromRight:
            return {visible.width, 0.0f};
        case DialogBase::AnimationStyle::FromBottom:
            return {0.0f, -visible.height};
        case DialogBase::AnimationStyle::FromLeft:
            return {-visible.width, 0.0f};
        default:
            return engine::Vec2::ZERO;
    }
}

// Relies on the four sliding styles being consecutive, values 1 to 4. A new sliding style has to
// fall inside that range and get its own case in slideOffset(), or it will not move.
bool isSlide(DialogBase::AnimationStyle style) {
    return style >= DialogBase::AnimationStyle::FromTop && style <= DialogBase::AnimationStyle::FromLeft;
}

bool isBackKey(engine::KeyCode code) {
    return code == engine::KeyCode::Back || code == engine::KeyCode::Backspace;
}

}  // namespace

engine::Scene* getDialogTargetScene() {
    engine::Scene* running = engine::Director::shared()->getRunningScene();
    // The cast also yields null for a null running scene, so that case falls through and null is
    // returned.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(running))
        return transition->getInScene();
    return running;
}

void setDefaultDialogBgOpacity(std::uint8_t opacity) {
    state().defaultBgOpacity = opacity;
}

void setDefaultDialogAnimation(DialogBase::AnimationStyle style) {
    state().defaultStyle = style;
}

DialogBase::DialogBase() : m_animationStyle(state().defaultStyle), m_bgOpacity(state().defaultBgOpacity) {}

DialogBase::~DialogBase() = default;

bool DialogBase::init(float delay) {
    // Both flags are reset here, so setting them before init() has no effect; set them in
    // makeContent() or after init().
    m_dismissOnTouchOutside = false;
    m_dismissOnBackKey = false;
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, m_bgOpacity), visible.width, visible.height))
        return false;
    // Called from init() rather than the constructor, where the subclass's override would not be
    // reached yet. A style or opacity set inside makeContent() still counts, because the animation
    // reads both afterwards.
    makeContent();
    if (!m_content) {
        // A layout that did not build: showing an empty dim layer would only trap the player.
        engine::log("[DialogBase] the dialog made no content; it is not shown");
        return false;
    }
    addChild(m_content);
    // Comes after the content has its final position, since a sliding style takes that position as
    // its target.
    showEnterAnimation(delay);
    return true;
}

void DialogBase::setCallback(std::function<void(int)> callback) {
    m_callback = std::move(callback);
}

// dismiss() does not call this: a dialog that closes with a result has to do both.
void DialogBase::notifyCallback(int result) {
    if (m_callback) {
        const std::function<void(int)> callback = m_callback;  // it may replace itself
        callback(result);
    }
}

void DialogBase::dismiss() {
    if (m_dismissed)
        return;
    // Set before anything else happens, so a second tap or a nested call during the exit returns
    // at once.
    m_dismissed = true;
    // The exit of style 5 removes the dialog at once, which may drop the last reference.
    engine::RefPtr<DialogBase> keep(this);
    // Lies above the content, so its buttons cannot be pressed again while the exit plays. The
    // exit goes ahead even if no blocker could be made.
    if (ShallowTouches* blocker = zorvan::create<ShallowTouches>())
        addChild(blocker, kDismissBlockerZOrder);
    showExitAnimation();
}

void DialogBase::setKeepDuringTransition() {
    std::vector<DialogBase*>& kept = state().kept;
    // Listed once at most, so a repeated call does not make one transition move the dialog twice.
    if (std::find(kept.begin(), kept.end(), this) == kept.end())
        kept.push_back(this);
}

void DialogBase::transit2NewSceneIfAny(engine::Scene* scene) {
    if (!scene)
        return;
    // A copy: each move takes the dialog off the stage, which drops it from the list.
    const std::vector<DialogBase*> kept = state().kept;
    // Nothing puts a moved dialog back on the list; to survive a further transition it must call
    // setKeepDuringTransition() again.
    for (DialogBase* dialog : kept) resetParent(dialog, scene);
}

int DialogBase::getShowingCount() {
    return state().showing.load();
}

engine::NineSliceSprite* DialogBase::createBg(const engine::Size& size) {
    engine::NineSliceSprite* background = makeFrameOrFileNineSlice("dialog/bg.png", engine::Rect(30, 30, 10, 10));
    if (!background)
        return nullptr;
    background->setContentSize(size);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    background->setPosition(visible.width / 2, visible.height / 2);
    return background;
}

FlatButton* DialogBase::createCloseBtn() {
    // The button is placed inside the content, so makeContent() may call this only after it has
    // set m_content.
    if (!m_content)
        return nullptr;
    auto* button = zorvan::make<FlatButton>(m_content, std::string("ic_close_white.png"));
    if (!button)
        return nullptr;
    button->tintIcon(engine::Color4B(0, 0, 0, 255));
    // Measured once: content of 600 x 400 puts the button at (552, 352), and resizing the content
    // later does not move it.
    const engine::Size& size = m_content->getContentSize();
    button->setPosition(size.width - 48.0f, size.height - 48.0f);
    button->setCallBack([this] { dismiss(); });
    return button;
}

void DialogBase::showEnterAnimation(float delay) {
    showEnterAnimation(m_animationStyle, delay);
}

void DialogBase::showExitAnimation() {
    // The style is read when the dialog closes, so changing it after the enter animation alters
    // just the exit.
    showExitAnimation(m_animationStyle);
}

void DialogBase::showEnterAnimation(AnimationStyle style, float delay) {
    engine::Node* content = m_content;
    if (content && style == AnimationStyle::Pop) {
        content->setOpacity(0);
        content->setScale(0.0f);
        // With a delay of 0.5 s the scale jumps to 0.2 at 0.5 s, reaches 1.15 at 0.66 s and
        // settles at 1.0 at 0.82 s.
        content->runAction(engine::Spawn::create({
            engine::Sequence::create({
                engine::DelayTime::create(delay),
                engine::ScaleTo::create(0.0f, 0.2f),
                engine::ScaleTo::create(0.16f, 1.15f),
                engine::ScaleTo::create(0.16f, 1.0f),
            }),
            engine::FadeIn::create(0.3f),
        }));
    } else if (content && style == AnimationStyle::Soft) {
        content->setScale(0.985f);
        content->setVisible(false);
        content->runAction(engine::Sequence::create({
            engine::DelayTime::create(delay),
            engine::Spawn::create({
                engine::Show::create(),
                engine::Sequence::create({
                    engine::EaseCubicOut::create(engine::ScaleTo::create(0.1f, 1.01f)),
                    engine::ScaleTo::create(0.13f, 1.0f),
                }),
                engine::FadeIn::create(0.3f),
            }),
        }));
    } else if (content && isSlide(style)) {
        // Saved before the content is shifted away, because MoveTo needs the absolute place to
        // come back to.
        const engine::Vec2 target = content->getPosition();
        content->setPosition(target + slideOffset(style));
        content->stopAllActions();
        content->runAction(engine::Sequence::create({
            engine::DelayTime::create(delay),
            engine::EaseQuarticOut::create(engine::MoveTo::create(0.38f, target)),
        }));
    }
    stopAllActions();
    // The layer stays hidden until the delay is over. Its listeners already take touches and keys
    // by then, but the handlers check isVisible() and do not dismiss a dialog nobody can see yet.
    setVisible(false);
    if (style == AnimationStyle::Soft) {
        // Soft shows the dimming at full strength in one step; the other styles fade it from 0 to
        // m_bgOpacity in 0.15 s.
        setOpacity(m_bgOpacity);
        runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
        return;
    }
    setOpacity(0);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::Spawn::create({engine::Show::create(), engine::FadeTo::create(0.15f, m_bgOpacity)}),
    }));
}

void DialogBase::showExitAnimation(AnimationStyle style) {
    if (style == AnimationStyle::Soft) {
        removeFromParentAndCleanup(true);
        return;
    }
    // The content's exit lasts 0.2 s for Pop and 0.3 s for a slide, no longer than the layer's 0.3
    // s fade, after which the dialog is removed. A longer content exit would be cut off.
    if (m_content && style == AnimationStyle::Pop) {
        m_content->runAction(engine::ScaleTo::create(0.2f, 0.0f));
    } else if (m_content && isSlide(style)) {
        m_content->runAction(engine::MoveTo::create(0.3f, m_content->getPosition() + slideOffset(style)));
    }
    runAction(engine::Sequence::create({engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
}

void DialogBase::onEnter() {
    engine::LayerColor::onEnter();
    // Registered on each entry because onExit() removes the listeners; a dialog moved to another
    // scene gets new ones this way. Swallowing keeps touches from reaching what lies below.
    registerTouchEvents(this)->setSwallowTouches(true);
    registerKeyboardEvents(this);
    ++state().showing;
}

void DialogBase::onExit() {
    engine::LayerColor::onExit();
    --state().showing;
    getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<DialogBase*>& kept = state().kept;
    kept.erase(std::remove(kept.begin(), kept.end(), this), kept.end());
}

bool DialogBase::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Claiming the touch is what brings the later moved and ended calls here, and it lets the
    // listener swallow the touch.
    return true;
}

void DialogBase::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void DialogBase::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void DialogBase::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!isVisible() || !m_dismissOnTouchOutside || !m_content)
        return;
    // The content's box is in this dialog's space, so the touch is too (the scene may be sliding).
    const engine::Vec2 location = convertToNodeSpace(touch->getLocation());
    if (!m_content->getBoundingBox().containsPoint(location))
        dismiss();
}

void DialogBase::onKeyPressed(engine::KeyCode /*code*/, engine::Event* event) {
    m_keyDown = true;
    event->stopPropagation();
}

void DialogBase::onKeyReleased(engine::KeyCode code, engine::Event* event) {
    // A release without a press seen by this dialog is passed on, so the key press that opened the
    // dialog does not close it again when the key comes up.
    if (!m_keyDown)
        return;
    // A Soft dismissal removes the dialog immediately, and m_keyDown is still written after it.
    engine::RefPtr<DialogBase> keep(this);
    if (isBackKey(code) && isVisible() && m_dismissOnBackKey)
        dismiss();
    event->stopPropagation();
    m_keyDown = false;
}

}  // namespace zorvan
