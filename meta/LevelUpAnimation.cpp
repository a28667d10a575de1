/*
 * Runs the level-up dialog from building its content to handing its result to the opener. The
 * claim button and the rewarded video each pay coins, store a result and dismiss; whichever comes
 * first blocks the other through isDismissed(). The exit animation ends in report(), and onExit
 * calls report() as well, with one flag making sure that the opener hears a single result. The
 * dialog listens for ad rewards from onEnter to onExit.
 */
#include "meta/LevelUpAnimation.h"

#include "app/Fonts.h"
#include "engine/actions/Actions.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/Metrics.h"
#include "game/classic/GameScene.h"
#include "meta/CoinAnimation.h"
#include "meta/LevelManager.h"
#include "meta/LevelUpButton.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const engine::Color4B kLevelTextColor(223, 236, 255, 255);
// Cells per side. The wave uses it for its loops and, squared, as the batch's capacity of 100
// sprites.
constexpr int kBoardCells = 10;
constexpr const char* kWavePicture = "level/img_lv.png";

}  // namespace

engine::Label* makeLevelLabel(engine::Node* parent, const std::string& text, float size) {
    engine::Label* label = shouldUseTTF() ? zorvan::makeTTF(parent, text, "fonts/Kanit-Bold.ttf", size, kLevelTextColor)
                                          : zorvan::makeBoldSystemLabel(parent, text, size, kLevelTextColor);
    if (label)
        label->enableOutline(engine::Color4B(0, 0, 0, 255), 6);
    return label;
}

void LevelUpAnimation::makeContent() {
    // The opacity that showEnterAnimation later fades the dialog to.
    m_bgOpacity = 205;
    const LevelManager* levels = LevelManager::shared();
    m_content = zorvan::makeNodeWithXml(nullptr, "layout/level/level_up_animation.xml",
                                        {{"coin", std::to_string(kClaimCoins)}});
    // Without the layout there are no buttons, sound or page event. The other methods test the
    // content and the bonus button before using them.
    if (!m_content)
        return;
    m_content->setLocalZOrder(10);
    m_bonusButton = zorvan::findChildById<LevelUpButton>(m_content, "btn_bonus");
    if (m_bonusButton) {
        m_bonusButton->setAmount(kBonusMultiple, kBonusCoins);
        // This just starts the video. The coins are paid in onRewardReceived, when the reward for
        // the same placement comes in.
        m_bonusButton->setCallBack([] { AdManager::shared()->showRewarded(kVideoPlacement); });
    }
    if (auto* claim = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_claim")) {
        claim->setCallBack([this] {
            // A second tap during the exit would otherwise pay the coins again.
            if (isDismissed())
                return;
            (void)CoinAnimation::show(kClaimCoins, false, true, 0.0f, 0.0f);
            Stats::onEvent("Level_up_coins_click");
            // Set before the dismissal, because the exit hands over whatever is stored here.
            m_result = 0;
            dismiss();
        });
    }
    // The translations are joined, never used as formats.
    const std::string levelText = zorvan::L_STR("LEVEL") + " " + std::to_string(levels->getLevel()) + "!";
    if (engine::Label* level = makeLevelLabel(m_content, levelText, 96)) {
        level->setName("label_level");
        level->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        zorvan::Align(level).centerX(0).centerY(308);
    }
    // The multiplier stops at 10, so level 12 shows "x10".
    const std::string pointText = "x" + std::to_string(levels->getScoreMultiple()) + " " + zorvan::L_STR("Points");
    if (engine::Label* points = makeLevelLabel(m_content, pointText, 72)) {
        points->setName("label_point");
        points->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        zorvan::Align(points).centerX(0).centerY(204);
    }
    Sounds::playEffect(Sounds::kLevelUp);
    Stats::onEvent("Level_up_page_show");
}

void LevelUpAnimation::showEnterAnimation(float) {
    if (m_content) {
        // The "beat" callback captures the button pointer itself and so does not touch the dialog.
        // It is null when the layout has no such button.
        LevelUpButton* bonus = m_bonusButton;
        zorvan::runActionWithXml(m_content, "anim/level_up_animation",
                                 zorvan::ActionCallbacks{{"beat", [bonus] {
                                                              if (!bonus)
                                                                  return;
                                                              bonus->runBeatAnim(3.0f, -1);
                                                              bonus->runFlashAnim("common/flash_light.png", 3.0f, -1);
                                                          }}});
    }
    setVisible(true);
    // The dialog starts transparent and waits a second before its 0.15 s fade, while the content's
    // own animation is already running.
    setOpacity(0);
    stopAllActions();
    runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::FadeTo::create(0.15f, m_bgOpacity)}));
}

void LevelUpAnimation::onRewardReceived(int placement) {
    // Rewards for other placements are ignored, and so is one that arrives after the claim button
    // has already settled the outcome.
    if (placement != kVideoPlacement || isDismissed())
        return;
    m_bonusTaken = true;
    (void)CoinAnimation::show(kBonusCoins, true, true, 0.0f, 0.0f);
    m_result = 1;
    dismiss();
}

void LevelUpAnimation::showExitAnimation() {
    // The wave is added to the game scene, not to this dialog, so it plays on after the dialog
    // removes itself.
    showBoardWave();
    if (m_content)
        m_content->runAction(engine::ScaleTo::create(0.2f, 0.0f));
    // 0.3 s and 0.8 s put the report at 1.1 s, the moment the wave's first ring lights up. The
    // removal that follows leads to onExit, whose own report() then does nothing.
    runAction(engine::Sequence::create({
        engine::FadeOut::create(0.3f),
        engine::DelayTime::create(0.8f),
        engine::CallFunc::create([this] { report(); }),
        engine::RemoveSelf::create(),
    }));
}

void LevelUpAnimation::showBoardWave() {
    GameScene* scene = GameScene::getCurrent();
    if (!scene)
        return;
    // The batch and its sprites use the same picture, so all the lights can be drawn together.
    engine::SpriteBatchNode* batch =
        engine::createBatchFromFrameOrFile(kWavePicture, static_cast<std::size_t>(kBoardCells * kBoardCells));
    if (!batch)
        return;
    scene->addChild(batch);
    const Metrics metrics;
    for (int i = 0; i < kBoardCells; ++i) {
        for (int j = 0; j < kBoardCells; ++j) {
            engine::Sprite* light = engine::createSpriteFromFrameOrFile(kWavePicture);
            // A sprite that cannot be made leaves its cell dark; the rest of the wave still runs.
            if (!light)
                continue;
            light->setPosition(metrics.getCellCenter(IVec2{i, j}));
            // Keeps the light invisible until its ring's turn.
            light->setScale(0.0f);
            batch->addChild(light);
            // Rings 0.5 … 4.5 around the board's centre, 0.08 s apart.
            const float ring = std::max(std::abs(i - 4.5f), std::abs(j - 4.5f));
            // The centre cell (4, 4) has ring 0.5 and starts at 1.1 s. The corner (0, 0) has ring
            // 4.5, starts at 1.1 + 4 × 0.08 = 1.42 s and is gone at 1.82 s.
            light->runAction(engine::Sequence::create({
                engine::DelayTime::create(1.1f + (ring - 0.5f) * 0.08f),
                engine::ScaleTo::create(0.2f, 1.0f),
                engine::Spawn::create(
                    {engine::EaseCubicIn::create(engine::FadeOut::create(0.2f)), engine::ScaleTo::create(0.2f, 0.0f)}),
                engine::RemoveSelf::create(),
            }));
        }
    }
    // The sound plays as the first ring starts. The batch goes at 1.9 s, just after the last light
    // ends at 1.82 s; a shorter wait would cut off the outer rings.
    batch->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.1f),
        engine::CallFunc::create([] { Sounds::playEffect(Sounds::kLevelUp2); }),
        engine::DelayTime::create(0.8f),
        engine::RemoveSelf::create(),
    }));
}

void LevelUpAnimation::report() {
    if (m_reported)
        return;
    // Set before the callback runs, so that a callback which takes the dialog off the stage cannot
    // cause a second report.
    m_reported = true;
    notifyCallback(m_result);
}

void LevelUpAnimation::onEnter() {
    AdManager::shared()->addAdListener(this);
    DialogBase::onEnter();
    // Back on the stage after it already reported (its scene was covered and came back): nothing is left
    // to decide here.
    if (m_reported)
        dismiss();
}

void LevelUpAnimation::onExit() {
    // Pairs with the registration in onEnter, so a dialog off the stage gets no rewards.
    AdManager::shared()->removeAdListener(this);
    // Leaving the stage before the result was handed over (the scene went away): the opener still hears
    // it, so its close action runs.
    report();
    DialogBase::onExit();
}
