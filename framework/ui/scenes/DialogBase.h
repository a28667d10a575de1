#pragma once

#include "engine/events/KeyCode.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Scene.h"
#include "framework/ui/util/NodeUtils.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace engine {
class Event;
class NineSliceSprite;
class Touch;
}  // namespace engine

namespace zorvan {

class FlatButton;

/// The scene dialogs, overlays and the update prompt open on: the running scene, or the incoming scene
/// while a transition runs; nullptr when there is none.
[[nodiscard]] engine::Scene* getDialogTargetScene();

/// Base of every dialog: a full-screen black layer at `bgOpacity` that dims what lies below and holds one
/// content node built by the subclass. While on the stage it takes every touch and every key press; it plays
/// an enter and an exit animation by its style, reports its result through an integer callback, and closes
/// itself once through dismiss(). Opened with zorvan::show.
class DialogBase : public engine::LayerColor {
public:
    enum class AnimationStyle : std::int32_t {
        Pop = 0,         // grows with an overshoot while fading in; shrinks to nothing
        FromTop = 1,     // slides down from one visible height above; back up
        FromRight = 2,   // slides in from one visible width to the right; back right
        FromBottom = 3,  // slides up from one visible height below; back down
        FromLeft = 4,    // slides in from one visible width to the left; back left
        Soft = 5,        // shows at 98.5 % and settles; removed at once on dismiss
    };

    /// The z order dialogs take on their scene, and the blocker's inside a closing dialog.
    static constexpr int kDialogZOrder = 500;
    static constexpr int kDismissBlockerZOrder = 1000;

    /// Takes the process defaults of opacity and style. Made through zorvan::show.
    DialogBase();
    ~DialogBase() override;

    /// Builds the content (makeContent), adds it and starts the enter animation after `delay` seconds.
    /// False when the layer cannot be made or makeContent left no content (logged).
    virtual bool init(float delay = 0.0f);
    /// Replaces the result callback.
    virtual void setCallback(std::function<void(int)> callback);
    /// Calls the result callback with the result, when one is set.
    void notifyCallback(int result);
    /// Closes the dialog once: a touch blocker goes on top and the exit animation removes the dialog.
    void dismiss();
    /// Carries the dialog into the incoming scene of the next custom transition.
    void setKeepDuringTransition();

    /// Moves every kept dialog into `scene`, keeping its place on screen and its z order.
    static void transit2NewSceneIfAny(engine::Scene* scene);
    /// Dialogs on the stage now.
    [[nodiscard]] static int getShowingCount();

    /// A "dialog/bg.png" nine-slice panel (insets 30, 30, 10, 10) of that size, at the centre of the visible
    /// area; autoreleased, not added. nullptr when the picture is missing.
    [[nodiscard]] engine::NineSliceSprite* createBg(const engine::Size& size);
    /// A black "ic_close_white.png" button in the content's top-right corner that dismisses the dialog.
    FlatButton* createCloseBtn();

    [[nodiscard]] engine::Node* getContent() const { return m_content; }
    [[nodiscard]] bool isDismissed() const { return m_dismissed; }
    [[nodiscard]] AnimationStyle getAnimationStyle() const { return m_animationStyle; }
    void setAnimationStyle(AnimationStyle style) { m_animationStyle = style; }
    [[nodiscard]] std::uint8_t getBgOpacity() const { return m_bgOpacity; }
    void setBgOpacity(std::uint8_t opacity) { m_bgOpacity = opacity; }
    void setDismissOnTouchOutside(bool dismiss) { m_dismissOnTouchOutside = dismiss; }
    void setDismissOnBackKey(bool dismiss) { m_dismissOnBackKey = dismiss; }

    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

protected:
    /// Builds the content node into m_content; every dialog must. The base builds nothing.
    virtual void makeContent() {}
    /// The enter and exit animations of the dialog's own style.
    virtual void showEnterAnimation(float delay);
    virtual void showExitAnimation();
    virtual void showEnterAnimation(AnimationStyle style, float delay);
    virtual void showExitAnimation(AnimationStyle style);

    engine::Node* m_content = nullptr;  // a child after init
    std::function<void(int)> m_callback;
    bool m_dismissOnTouchOutside = false;
    bool m_dismissOnBackKey = false;
    bool m_dismissed = false;
    bool m_keyDown = false;
    AnimationStyle m_animationStyle = AnimationStyle::Pop;
    std::uint8_t m_bgOpacity = 102;
};

/// The opacity and style of dialogs constructed from now on (defaults 102 and Pop).
void setDefaultDialogBgOpacity(std::uint8_t opacity);
void setDefaultDialogAnimation(DialogBase::AnimationStyle style);

/// Opens a T on the target scene (getDialogTargetScene) at z order 500. T's init gets the arguments (a
/// dialog without its own init: the base's, delay 0). Returns the dialog, owned by the scene, or nullptr
/// (nothing added) when there is no scene or init failed, in which case the dialog is destroyed.
template <class T, class... Args>
T* show(Args&&... args) {
    engine::Scene* scene = getDialogTargetScene();
    if (!scene)
        return nullptr;
    auto* dialog = new T();
    if (!engine::finishCreate(dialog, dialog->init(std::forward<Args>(args)...)))
        return nullptr;
    scene->addChild(dialog, DialogBase::kDialogZOrder);
    return dialog;
}

}  // namespace zorvan
