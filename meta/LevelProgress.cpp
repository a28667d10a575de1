/*
 * Draws the classic level bar from the level manager's numbers and animates each change the
 * manager reports. Construction subscribes the bar, init draws the present state without movement,
 * and from then on onGetExperience starts every move. The level and multiplier last drawn are
 * kept, so that a new report can be told apart as a level-up, a changed multiplier or a plain
 * gain. The help toast hangs on the game scene and not on the bar, which is why the destructor has
 * to clear it away separately.
 */
#include "meta/LevelProgress.h"

#include "engine/actions/Actions.h"
#include "engine/base/Singleton.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "framework/core/DocumentUtils.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/LocalizedFormat.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/classic/GameScene.h"

#include <algorithm>

namespace {

// Lower limit, in seconds, for a move within one level. It also covers a progress below the shown
// one, where the computed time would be negative.
constexpr float kShortestMove = 0.1f;
const engine::Color4B kWhite(255, 255, 255, 255);

}  // namespace

LevelProgress::LevelProgress() {
    LevelManager::shared()->addListener(this);
}

LevelProgress::~LevelProgress() {
    // A test reset may tear the scene down after the manager is gone.
    if (LevelManager* levels = engine::Singleton<LevelManager>::peek())
        levels->removeListener(this);
    // The toast's last step clears our pointer to it; it must not outlive the bar and run it.
    if (m_helpToast) {
        // The counted reference keeps the toast valid here even if its scene has already let go of
        // it.
        m_helpToast->stopAllActions();
        m_helpToast->removeFromParent();
    }
}

bool LevelProgress::init() {
    engine::Sprite* bar = zorvan::makeSprite(nullptr, "level/lv_bar_progress.png");
    // A null picture ends init here too, so the code below reads the size of `bar` without another
    // test.
    if (!initWithSprite(bar))
        return false;
    LevelManager* levels = LevelManager::shared();
    // The first report is compared with these values. Left at their defaults of 1, a game loaded
    // at level 5 would treat its first gain as a level-up.
    m_shownLevel = levels->getLevel();
    m_shownMultiple = levels->getScoreMultiple();
    const float progress = levels->getCurrentProgress();

    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setName("level_progress");
    setType(Type::Bar);
    // A midpoint on the left edge and a change rate in x alone make the bar grow rightwards at
    // full height.
    setMidpoint({0.0f, 0.5f});
    setBarChangeRate({1.0f, 0.0f});
    // The manager's fraction never falls below 0.01, so a level without experience still shows 1
    // percent.
    setPercentage(progress * 100.0f);

    const engine::Size barSize = bar->getContentSize();
    if (engine::NineSliceSprite* background =
            zorvan::makeScale9Sprite(nullptr, "level/lv_bar_bg.png", engine::Rect(20, 13, 1, 2))) {
        background->setContentSize(barSize);
        background->setPosition(barSize.width / 2, barSize.height / 2);
        addChild(background, -1);
    }
    m_levelLabel = zorvan::makeBoldLabel(this, "", 24, engine::Color4B(0, 0, 0, 255));
    if (m_levelLabel)
        m_levelLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);

    m_multipleButton = zorvan::make<zorvan::FlatButton>(this);
    if (m_multipleButton) {
        m_multipleButton->setPadding({10.0f, 10.0f, 10.0f, 10.0f});
        m_multipleButton->setAnchorPoint({0.0f, 0.0f});
        m_multipleButton->setBackground("level/bg_double", engine::Rect(15, 12, 2, 2));
        m_multipleButton->setText("", 25);
        m_multipleButton->enableBold();
        m_multipleButton->setLabelOffset({4.0f, 0.0f});
        // The anchor's y is 0, so the product drops out and the badge sits 10 below the bar's
        // bottom edge.
        const float y = m_multipleButton->getContentSize().height * m_multipleButton->getScaleY() *
                            m_multipleButton->getAnchorPoint().y -
                        10.0f;
        m_multipleButton->setPosition(barSize.width - 10.0f, y);
        m_multipleButton->setCallBack([this] { showHelpToast(); });
    }
    // Fills the two texts created empty above, and gives the badge its size.
    updateLabel(m_shownLevel, m_shownMultiple);
    // Comes after all children are added, so that they fade together with the bar.
    zorvan::enableCascadeOpacityRecursively(this);
    return true;
}

void LevelProgress::onGetExperience() {
    LevelManager* levels = LevelManager::shared();
    const int level = levels->getLevel();
    const int multiple = levels->getScoreMultiple();
    const float progress = levels->getCurrentProgress();
    // Stops a move still under way; the next one within the same level starts from the percentage
    // reached so far. The badge's pulse runs on the badge and goes on.
    stopAllActions();
    // The remainder of the old level is not played: the bar drops to empty and fills at the usual
    // speed. A progress of 0.5 takes 0.4 s to reach 50 percent.
    if (level > m_shownLevel) {
        setPercentage(0.0f);
        runAction(engine::ProgressTo::create(progress * kFillSeconds, progress * 100.0f));
    } else {
        const float current = getPercentage();
        // From 20 to 60 percent takes (0.6 − 0.2) × 0.8 = 0.32 s. A gain of 5 percent would take
        // 0.04 s and is stretched to 0.1 s.
        const float seconds = std::max((progress - current / 100.0f) * kFillSeconds, kShortestMove);
        runAction(engine::ProgressFromTo::create(seconds, current, progress * 100.0f));
    }
    updateLabel(level, multiple);
    if (multiple != m_shownMultiple)
        showMultipleAnimation();
    // Stored last, because the comparisons above need the previous values.
    m_shownLevel = level;
    m_shownMultiple = multiple;
}

void LevelProgress::updateLabel(int level, int multiple) {
    const engine::Size& size = getContentSize();
    if (m_levelLabel) {
        // Through the checked formatter: a translation whose placeholders do not fit is never a format.
        m_levelLabel->setString(zorvan::formatLocalized("LEVEL_NUMBER", level));
        m_levelLabel->setPosition(size.width / 2 - 4, size.height / 2);
    }
    if (m_multipleButton) {
        m_multipleButton->setText(zorvan::to_string("x%d", multiple));
        // Measured after the new text is set. A text of 30 by 25 gives a badge of 70 by 45.
        if (const engine::Label* text = m_multipleButton->getLabel()) {
            const engine::Size textSize = text->getContentSize();
            m_multipleButton->setContentSize({textSize.width + 40.0f, textSize.height + 20.0f});
        }
    }
}

void LevelProgress::showMultipleAnimation() {
    if (!m_multipleButton)
        return;
    // A pulse cut off midway may leave the badge enlarged. The new one scales to absolute values,
    // so it still ends at 1.0.
    m_multipleButton->stopAllActions();
    m_multipleButton->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.8f),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.16f, 1.4f)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.16f, 1.0f)),
    }));
}

void LevelProgress::showHelpToast() {
    GameScene* scene = GameScene::getCurrent();
    // The pointer stays set for the toast's 3.5 s (0.4 + 2.8 + 0.3), so further taps in that time
    // do nothing.
    if (m_helpToast || !scene)
        return;
    engine::NineSliceSprite* toast =
        zorvan::makeScale9Sprite(nullptr, "level/toast_poins_bg.png", engine::Rect(31, 45, 2, 2));
    if (!toast)
        return;
    scene->addChild(toast, kToastZOrder);
    m_helpToast = toast;
    const int multiple = LevelManager::shared()->getScoreMultiple();
    engine::Label* text =
        zorvan::makeBoldLabel(toast, zorvan::formatLocalized("LEVEL_HELP_TOAST", multiple, m_shownLevel), 26, kWhite);
    // Stays zero when the label cannot be made; the toast is then just its margins, 66 by 52.
    engine::Size textSize;
    if (text) {
        // A fixed width with height 0 lets the text wrap to as many lines as it needs. The size is
        // read afterwards, since the toast is built around it.
        text->setDimensions(320, 0);
        text->setAlignment(engine::TextHAlignment::Center);
        text->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        textSize = text->getContentSize();
    }
    const engine::Size toastSize(textSize.width + 66.0f, textSize.height + 52.0f);
    toast->setContentSize(toastSize);
    toast->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    zorvan::Align(toast).centerX(0).centerY(440);
    if (text)
        text->setPosition(toastSize.width / 2.0f + 2.0f, toastSize.height / 2.0f + 6.0f);
    // Needed before the fades, or the text would not follow the toast's opacity.
    zorvan::enableCascadeOpacityRecursively(toast);
    toast->setOpacity(0);
    // The pointer is cleared while the scene still holds the toast, so the node lives until its
    // last step removes it, and a later tap can open a new one.
    toast->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::FadeIn::create(0.3f), engine::MoveBy::create(0.4f, {0.0f, 40.0f})}),
        engine::DelayTime::create(2.8f),
        engine::FadeOut::create(0.3f),
        engine::CallFunc::create([this] { m_helpToast = nullptr; }),
        engine::RemoveSelf::create(),
    }));
}
