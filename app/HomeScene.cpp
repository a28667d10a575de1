/*
 * Builds the home screen and wires its buttons to dialogs, the game and the exit question. init
 * loads the sprite sheet and the outer layout, fills in the best scores, then showContent adds the
 * buttons into the layout's content node and fades them in. The back key stays dead until that
 * fade has finished. Stored settings decide whether the lucky wheel is still offered, checked on
 * entry and again when the wheel closes. Starting the game drops the sheet and textures that init
 * and the layouts brought in.
 */
#include "app/HomeScene.h"

#include "app/EasterEggTrigger.h"
#include "app/MoreGameDialog.h"
#include "app/SNSHelper.h"
#include "app/SettingDialog.h"
#include "app/YesNoConfirmDialog.h"
#include "engine/actions/ActionGroups.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/actions/Repeat.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/scenes/EventRegistration.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/SpineAnimation.h"
#include "game/classic/GameScene.h"
#include "game/classic/StateManager.h"
#include "meta/DailyTaskDialog.h"
#include "meta/DailyTaskManager.h"
#include "meta/ShopDialog.h"
#include "meta/TurntableDialog.h"
#include "online/FacebookLikeDialog.h"
#include "online/LeaderboardDialog.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

std::int64_t nowSeconds() {
    return static_cast<std::int64_t>(engine::Clock::shared()->wallSeconds());
}

/// Opens a dialog on the running scene; a dialog that could not be shown is logged and gets no hook.
template <class T>
T* openDialog(const char* what) {
    T* dialog = zorvan::show<T>();
    if (!dialog)
        engine::log("[HomeScene] the %s could not be shown", what);
    return dialog;
}

// Relative to the current position, so calling it twice moves the node twice.
void moveUp(engine::Node* node, float dy) {
    if (node)
        node->setPositionY(node->getPositionY() + dy);
}

void showNumber(engine::Node* root, const char* id, int value) {
    if (auto* label = zorvan::findChildById<engine::Label>(root, id))
        label->setString(std::to_string(value));
}

}  // namespace

// Despite its name it gives a yes or no: true once more than the wheel's window has passed since
// `t`. A moment exactly at the window's end still counts as inside.
bool getRemainTime(long t) {
    // Widened before the addition, because long has only 32 bits on some platforms and the sum
    // could overflow.
    return static_cast<std::int64_t>(t) + HomeScene::kWheelWindowSeconds < nowSeconds();
}

// Removes the first match only; an id that is not found is ignored.
void removeChildById(engine::Node* node, const std::string& id) {
    if (engine::Node* child = zorvan::findChildById(node, id))
        child->removeFromParent();
}

bool HomeScene::init(zorvan::SceneState* state) {
    if (!StatefulScene::init(state))
        return false;
    (void)engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kSheet);
    // Reloaded before the labels below read the scores, so a record from the game just played
    // shows up.
    StateManager::shared()->reloadHighScores();
    zorvan::registerKeyboardEvents<HomeScene>(this);
    (void)zorvan::makeNodeWithXml(this, kLayout, nlohmann::json::object());
    StateManager* scores = StateManager::shared();
    showNumber(this, "label_month", scores->getBestOfThisMonth());
    showNumber(this, "label_score", scores->getBestOfAllTime());
    // Must follow the main layout, because it looks up the content node in it.
    showContent();
    AdManager::shared()->hideBanner();
    return true;
}

zorvan::SceneState* HomeScene::getState() {
    return zorvan::makeState<HomeScene>();
}

// Gives nullptr while a scene of another type is running.
HomeScene* HomeScene::getCurrent() {
    return dynamic_cast<HomeScene*>(engine::Director::shared()->getRunningScene());
}

void HomeScene::showContent() {
    engine::Node* content = zorvan::findChildById(this, "content");
    if (!content) {
        engine::log("[HomeScene] the layout has no content");
        return;
    }
    // Kept in a member because checkTurntableBtn searches it later, from the wheel's exit hook.
    m_buttons = zorvan::makeNodeWithXml(content, kContentLayout, nlohmann::json::object());
    const auto button = [this](const char* id) { return zorvan::findChildById<zorvan::FlatButton>(m_buttons, id); };
    // A button absent from the layout is skipped. `button` is captured by reference, which holds
    // because `wire` is used only inside this method; the actions it stores outlive the call and
    // must not refer to locals.
    const auto wire = [&button](const char* id, std::function<void()> action) {
        if (zorvan::FlatButton* found = button(id))
            found->setCallBack(std::move(action));
    };
    wire("btn_fb", [] { (void)openDialog<FacebookLikeDialog>("like-our-page dialog"); });
    wire("btn_ins", [] {
        Stats::onEvent("Home_ins_click");
        SNSHelper::openInstagram();
    });
    wire("btn_settings", [] { (void)openDialog<SettingDialog>("settings dialog"); });
    wire("btn_more_game", [] { (void)openDialog<MoreGameDialog>("more-games dialog"); });
    wire("btn_play", [this] { startGame(); });
    wire("btn_shop", [] { (void)openDialog<ShopDialog>("shop"); });
    wire("btn_rank", [] { (void)openDialog<LeaderboardDialog>("leaderboard"); });
    wire("btn_turntable", [this] {
        // The wheel is a child of this scene, so the scene outlives the hook.
        if (auto* wheel = openDialog<TurntableDialog>("lucky wheel"))
            wheel->setOnExitCallback([this] { checkTurntableBtn(); });
    });
    wire("btn_task", [] {
        Stats::onEvent("Daily_task_enter_click", nlohmann::json{{"state", "home"}});
        // The refresh check waits for the list to close, so it sees what the player did there.
        if (auto* tasks = openDialog<DailyTaskDialog>("daily task list"))
            tasks->setOnExitCallback([] { DailyTaskManager::shared()->checkDailyTaskRefresh(); });
    });

    if (zorvan::FlatButton* wheel = button("btn_turntable")) {
        // Up 20 in 2 s and down 20 in 2 s ends where it began, so the button does not drift
        // however often this repeats. The repeat count is the largest 32-bit number, at 4 s a
        // round practically endless.
        auto* bob = engine::Sequence::create(
            {engine::MoveBy::create(2.0f, {0.0f, 20.0f}), engine::MoveBy::create(2.0f, {0.0f, -20.0f})});
        wheel->runAction(engine::Repeat::create(bob, std::numeric_limits<std::uint32_t>::max()));
    }
    // Checked once while building; if the tasks become ready later, the button stays hidden in
    // this scene.
    if (zorvan::FlatButton* tasks = button("btn_task"); tasks && !DailyTaskManager::shared()->isReady())
        tasks->setVisible(false);

    // Comes before the opacity is set to 0, so the children vanish and fade in along with their
    // parent.
    zorvan::enableCascadeOpacityRecursively(content);
    content->setOpacity(0);
    content->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.5f), engine::CallFunc::create([this] { backKeyEnabled = true; })}));

    updateScoreLabel();
    // Taller screens have more room at the top, so the title moves up by 160 instead of 80.
    const bool tall = engine::Director::shared()->getVisibleSize().height > kTallScreenHeight;
    if (auto* title = zorvan::findChildById<zorvan::SpineAnimation>(this, "spine_title")) {
        title->setScale(1.0f);
        moveUp(title, tall ? 160.0f : 80.0f);
        if (engine::Node* light = zorvan::findChildById(this, "title_light"))
            light->runAction(engine::FadeIn::create(0.1f));
        title->setAnimation(1, "loop_center", true);
    }
    // A layout without this node is fine: startTrigger ignores null.
    zorvan::EasterEggTrigger::startTrigger(zorvan::findChildById(this, "easter_egg"), kEasterEggTaps);
    checkTurntableBtn();
}

// On tall screens the two scores follow the title upwards. The shift adds up, so this must run
// once per scene.
void HomeScene::updateScoreLabel() {
    if (engine::Director::shared()->getVisibleSize().height <= kTallScreenHeight)
        return;
    moveUp(zorvan::findChildById(this, "label_month"), 60.0f);
    moveUp(zorvan::findChildById(this, "label_score"), 60.0f);
}

void HomeScene::checkTurntableBtn() {
    // Once the window has passed the count starts again from 0. With no stored time the default 0
    // lies far in the past, so this also applies to a player who has never seen the wheel.
    if (getRemainTime(Settings::getInt(Settings::kLastShowTurntableDialog, 0)))
        Settings::set(Settings::kShowTurntableDialogTimes, 0);
    // The button goes when the count reaches the limit, not when it exceeds it. This method only
    // hides; a button hidden earlier is not shown again here.
    if (Settings::getInt(Settings::kShowTurntableDialogTimes, 0) < kMaxWheelSpins)
        return;
    if (auto* wheel = zorvan::findChildById(m_buttons, "btn_turntable"))
        wheel->setVisible(false);
}

void HomeScene::startGame() {
    // Resources and particles go before the scene change begins, so the effects do not run on
    // through the transition.
    unloadRes();
    stopAllEffect();
    (void)zorvan::replaceSceneWithAnim<GameScene>(kTransition);
}

void HomeScene::unloadRes() {
    // Undoes the load in init; a later home scene loads the sheet again.
    engine::SpriteFrameCache::shared()->removeSpriteFramesFromFile(kSheet);
    engine::TextureCache* textures = engine::TextureCache::shared();
    for (const char* texture : {"res/home.png", "spine/brinmoor_center.png", "spine/home/plant_bottom.png"})
        textures->removeTextureForKey(texture);
}

void HomeScene::stopAllEffect() {
    for (const char* effect : {"particle_shine", "particle_leaf", "particle_bottom"}) removeChildById(this, effect);
}

// Registered together with the release handler; acting on release makes one press ask once, even
// if the key is held.
void HomeScene::onKeyPressed(engine::KeyCode, engine::Event*) {}

void HomeScene::onKeyReleased(engine::KeyCode code, engine::Event*) {
    // Other keys are ignored, and so is back until the fade-in has finished.
    if ((code != engine::KeyCode::Back && code != engine::KeyCode::Backspace) || !backKeyEnabled)
        return;
    zorvan::enableCascadeOpacityRecursively(this);
    Stats::onEvent("Exit_game_show");
    auto* question = zorvan::show<YesNoConfirmDialog>(zorvan::L_STR("Exit Game?"));
    if (!question) {
        engine::log("[HomeScene] the exit question could not be shown");
        return;
    }
    // Only result 0 leaves the game; any other answer returns to the home screen.
    question->setCallback([](int result) {
        if (result != 0)
            return;
        Stats::onEvent("Exit_game_confirm");
        engine::Director::shared()->end();
    });
}
