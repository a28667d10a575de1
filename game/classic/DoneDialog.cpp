/*
 * Shows the result of a finished game and offers a restart. The content is built first, from the
 * record the score breaks, and only then is the score stored. The entrance is a chain: a delayed
 * fade leads to onEnterAnimationFinished, which starts an XML animation whose named steps call
 * back to show the spines and particles, slide in the progress panel and finish. m_newRecord
 * decides on the extra decoration and on the first follow-up prompt. The restart button and the
 * progress panel close the dialog with the same result, and the dismissed check lets only the
 * first of them report.
 */
#include "game/classic/DoneDialog.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ZorvanCache.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/SpineAnimation.h"
#include "game/classic/DoneProgress.h"
#include "game/classic/StateManager.h"
#include "online/FeedbackHelper.h"
#include "online/FollowUsDialog.h"
#include "online/LeaderboardDialog.h"
#include "online/LoginGuideDialog.h"
#include "online/RateUsDialog.h"
#include "online/ThresholdPrompt.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

namespace {

// The two values that the layout takes as its "spine" and "title" parameters.
struct Titles {
    std::string spine;
    std::string title;
};

// The default case also serves a score that breaks no record: it gets one of five encouraging
// texts, INSPIRIT_1 to INSPIRIT_5, picked at random each time.
Titles titlesFor(HighScore::TYPE kind) {
    switch (kind) {
        case HighScore::WEEK:
            return {"spine/done/done_best_week", zorvan::L_STR("WEEK BEST")};
        case HighScore::TODAY:
            return {"spine/done/done_best_today", zorvan::L_STR("TODAY BEST")};
        case HighScore::MONTH:
        case HighScore::ALL_TIME:  // there is no all-time variant
            return {"spine/done/done_best_month", zorvan::L_STR("MONTH BEST")};
        default: {
            const auto pick = static_cast<int>(engine::Random::shared()->uniformInt(1, 5));
            return {"spine/done/done_best_normal", zorvan::L_STR(zorvan::to_string("INSPIRIT_%d", pick))};
        }
    }
}

}  // namespace

// Builds file and clip names from one word: "sparvel" loads done_best_sparvel.json and .atlas and
// plays done_sparvel_start once, then done_sparvel_stop in a loop. Returns null when the spine
// cannot be made; placing it is left to the caller.
zorvan::SpineAnimation* createDoneSpine(engine::Node* parent, const std::string& name) {
    const std::string base = "spine/done/done_best_" + name;
    const std::string start = "done_" + name + "_start";
    const std::string stop = "done_" + name + "_stop";
    auto* spine = zorvan::make<zorvan::SpineAnimation>(parent, base + ".json", base + ".atlas");
    if (!spine)
        return nullptr;
    spine->setAnimation(1, start, false);
    spine->setOnCompleteCallback([spine, start, stop](const std::string& finished) {
        // The looping clip may report completion too; comparing the name keeps it from being
        // started again each time.
        if (finished == start)
            spine->setAnimation(2, stop, true);
    });
    return spine;
}

bool DoneDialog::init(int score) {
    // Stored before the base init, because makeContent reads it for the record check and the score
    // label.
    m_score = score;
    setBgOpacity(205);
    // If this fails, the score is not entered in the records.
    if (!DialogBase::init(0.0f))
        return false;
    // After the content: the title names the record as it stood before this game's score.
    StateManager::shared()->updateDateRecords(score);
    return true;
}

// Apart from the content root, each part is optional: a button the layout does not have, or a
// label or panel that cannot be made, is passed over and the rest is still built.
void DoneDialog::makeContent() {
    const HighScore::TYPE kind = StateManager::shared()->getBreakHighScore(m_score).type;
    m_newRecord = kind != HighScore::NONE;
    const Titles titles = titlesFor(kind);
    m_content =
        zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json{{"spine", titles.spine}, {"title", titles.title}});
    if (!m_content)
        return;
    if (auto* restart = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_new")) {
        restart->setCallBack([this] {
            // The progress panel may have closed the dialog already; without this check the
            // listener would be told twice.
            if (isDismissed())
                return;
            dismiss();
            notifyCallback(1);
            Stats::onEvent("Game_done_restart");
        });
    }
    if (auto* rank = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_rank"))
        rank->setCallBack([] { zorvan::show<LeaderboardDialog>(); });

    m_scoreLabel = zorvan::makeBMFontLabel(m_content, std::to_string(m_score), "fonts/done_scorenumber.fnt");
    if (m_scoreLabel) {
        m_scoreLabel->setName("label_score");
        m_scoreLabel->setAnchorPoint({0.5f, 0.5f});
        zorvan::Align(m_scoreLabel).centerX(0.0f).centerY(180.0f);
    }
    m_progress = zorvan::make<DoneProgress>(m_content);
    if (m_progress) {
        // Reports the same result as the restart button, so the listener cannot tell the two
        // apart.
        m_progress->setCallBack([this] {
            if (isDismissed())
                return;
            dismiss();
            notifyCallback(1);
        });
        // Off to the side: the "progress" step slides it in.
        const engine::Size size = m_content->getContentSize();
        // 700 to the left of the resting place, the net distance of the moves in slideInProgress.
        // With a content width of 720 the panel waits at x = -340 and comes to rest at 360.
        m_progress->setPosition(size.width / 2 - 700.0f, size.height / 2 - 40.0f);
    }
}

// Hides the content and clears running actions first, so that nothing shows during the wait. The
// backdrop then jumps to opacity 153, rises to its full value in 0.2 seconds, and only after that
// does the content's own animation begin.
void DoneDialog::showEnterAnimation(float delay) {
    if (m_content)
        m_content->setVisible(false);
    setOpacity(0);
    stopAllActions();
    // A game that can still be revived had the revive offer before it; the dialog follows a shade later.
    const float wait = delay + (StateManager::shared()->isContinueUsed() ? 0.43f : 0.3f);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(wait),
        engine::FadeTo::create(0.0f, 153),
        engine::FadeTo::create(0.2f, getBgOpacity()),
        engine::CallFunc::create([this] { onEnterAnimationFinished(); }),
    }));
}

void DoneDialog::onEnterAnimationFinished() {
    // Stays up for the whole entrance; finishEntrance takes it away.
    m_blocker = zorvan::make<zorvan::ShallowTouches>(this);
    float titleScale = 1.0f;
    if (auto* title = zorvan::findChildById<engine::Label>(m_content, "title")) {
        const float width = title->getContentSize().width;
        // Only shrinks, never enlarges: a title 1.25 times as wide as the limit gets scale 0.8.
        // The factor goes to the animation as a parameter.
        if (width > kTitleWidth)
            titleScale = kTitleWidth / width;
    }
    // The names are the contract with the animation document: a step renamed there without its
    // entry here would not run. "finish" matters most, as it removes the blocker and brings up the
    // follow-up prompt.
    zorvan::runActionWithXml(m_content, kAnimation,
                             nlohmann::json{{"title_scale", zorvan::to_string("%f", titleScale)}},
                             zorvan::ActionCallbacks{
                                 {"spine", [this] { showSpines(); }},
                                 {"particle", [this] { showParticles(); }},
                                 {"progress", [this] { slideInProgress(); }},
                                 {"finish", [this] { finishEntrance(); }},
                             });
}

// Local z-order sets the layers: the sparvel spine and the crown at -2 lie behind the content's
// default level, the spaker spine at 1 in front of it. The last two appear only for a new record.
void DoneDialog::showSpines() {
    if (zorvan::SpineAnimation* sparvel = createDoneSpine(m_content, "sparvel")) {
        sparvel->setLocalZOrder(-2);
        zorvan::Align(sparvel).centerX(0.0f).centerY(196.0f);
    }
    if (auto* ribbon = zorvan::findChildById<zorvan::SpineAnimation>(m_content, "spine")) {
        ribbon->setVisible(true);
        // Same pattern as createDoneSpine, but on the spine that the layout created from the
        // record's kind.
        ribbon->setAnimation(1, "done_ribbon_start", false);
        ribbon->setOnCompleteCallback([ribbon](const std::string& finished) {
            if (finished == "done_ribbon_start")
                ribbon->setAnimation(2, "done_ribbon_stop", true);
        });
    }
    if (!m_newRecord)
        return;
    if (zorvan::SpineAnimation* spaker = createDoneSpine(m_content, "spaker")) {
        spaker->setLocalZOrder(1);
        zorvan::Align(spaker).centerX(0.0f).centerY(170.0f);
    }
    if (engine::Sprite* crown = zorvan::makeSprite(nullptr, "done/img_crown.png")) {
        m_content->addChild(crown, -2);
        crown->setOpacity(0);
        // Has to be set before the action runs, because MoveBy starts from the current position:
        // the crown begins at offset 516 and settles at 416. The fade ends after 0.24 seconds,
        // while the drop goes on to 0.4.
        zorvan::Align(crown).centerX(0.0f).centerY(516.0f);
        crown->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.18f),
            engine::Spawn::create({engine::FadeIn::create(0.24f),
                                   engine::EaseBackOut::create(engine::MoveBy::create(0.4f, {0.0f, -100.0f}))}),
        }));
    }
}

void DoneDialog::showParticles() {
    if (auto* left =
            dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle("particle/done_flower_left.plist"))) {
        left->setAutoRemoveOnFinish(true);
        m_content->addChild(left);
        // Puts the left edge of the node 70 outside the content, whatever its anchor: with width
        // 200, scale 1 and anchor 0.5, x becomes 30 and the edge lies at -70. The right emitter
        // mirrors this through its margin.
        left->setPositionX(-70.0f + left->getContentSize().width * left->getScaleX() * left->getAnchorPoint().x);
        zorvan::Align(left).centerY(0.0f);
    }
    if (auto* right =
            dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle("particle/done_flower_right.plist"))) {
        right->setAutoRemoveOnFinish(true);
        m_content->addChild(right);
        zorvan::Align(right).rightMargin(-70.0f).centerY(0.0f);
    }
    if (m_scoreLabel) {
        if (engine::Node* light = ZorvanCache::getParticle("particle/done_light_score.plist")) {
            // A child of the label, so it follows the score wherever the animation moves it.
            m_scoreLabel->addChild(light);
            zorvan::Align(light).centerX(0.0f).centerY(12.0f);
        }
    }
}

void DoneDialog::slideInProgress() {
    if (!m_progress)
        return;
    DoneProgress* progress = m_progress;
    // Moves 730 to the right and 30 back, a small overshoot that ends 700 from the start. The
    // collect animation comes last in the sequence so that it starts from the resting place. The
    // panel runs the sequence itself, so the captured pointer is valid whenever the callback
    // fires.
    m_progress->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.1f),
        engine::MoveBy::create(0.5f, {730.0f, 0.0f}),
        engine::MoveBy::create(0.08f, {-30.0f, 0.0f}),
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([progress] { progress->showCollectAnimationIfNeed(); }),
    }));
}

// The blocker goes before any prompt is shown, and its pointer is cleared so that a second call
// cannot remove it again.
void DoneDialog::finishEntrance() {
    if (m_blocker) {
        m_blocker->removeFromParent();
        m_blocker = nullptr;
    }
    showFollowUpPrompt();
    if (auto* restart = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_new")) {
        restart->runBeatAnim(3.0f, -1);
        restart->runFlashAnim("common/flash_light.png", 3.0f, -1);
    }
}

// Shows at most one prompt, in fixed order: login after a new record, then rating, then following.
// The order matters because canShowRate uses up a due threshold, which stays untouched when the
// login prompt comes first.
void DoneDialog::showFollowUpPrompt() {
    if (m_newRecord && LoginGuideDialog::isReady(m_score)) {
        zorvan::show<LoginGuideDialog>();
        return;
    }
    if (canShowRate()) {
        engine::Scene* scene = zorvan::getDialogTargetScene();
        auto* rate = scene ? zorvan::create<zorvan::RateUsDialog>(FeedbackHelper::shared()) : nullptr;
        if (rate) {
            rate->setCallback([](int result) {
                // Only result 0 sets the flag, and canShowRate refuses for good once it is set;
                // after any other result the prompt may return at a later threshold.
                if (result == 0)
                    Settings::set(Settings::kRateUsClicked, true);
            });
            scene->addChild(rate, zorvan::DialogBase::kDialogZOrder);
        }
        return;
    }
    if (FollowUsDialog::isReady())
        zorvan::show<FollowUsDialog>();
}

// More than a query: it consumes the threshold that is due, so call it only when the prompt is to
// follow at once. The clicked flag is tested first and leaves the threshold alone.
bool DoneDialog::canShowRate() {
    if (Settings::getBool(Settings::kRateUsClicked, false))
        return false;
    return consumeDueThreshold(fenwa::getStringConfig("rate_interval"), Settings::kRateUsShownCount);
}

void DoneDialog::showExitAnimation() {
    // First: a gift flow still under way can no longer report through a dialog that is closing.
    if (m_progress)
        m_progress->setCallBack(nullptr);
    DialogBase::showExitAnimation();
}

// The panel's callback holds a bare pointer to this dialog, so it has to be detached on both ways
// out, the animated close and the removal along with the scene.
void DoneDialog::onExit() {
    // Leaving with the scene skips the exit animation; the gift flow must not report into it either.
    if (m_progress)
        m_progress->setCallBack(nullptr);
    DialogBase::onExit();
}
