#include "meta/LevelProgress.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/LocalizedFormat.h"
#include "framework/ui/util/NodeUtils.h"

#include <algorithm>

namespace {

constexpr float kFillSecondsPerBar = 0.8f;
constexpr float kShortestFill = 0.1f;

}  // namespace

LevelProgress::LevelProgress() {
    LevelManager::shared()->addListener(this);
}

LevelProgress::~LevelProgress() {
    LevelManager::shared()->removeListener(this);
}

bool LevelProgress::init() {
    engine::Sprite* bar = zorvan::makeSprite(nullptr, "level/lv_bar_progress.png");
    if (!initWithSprite(bar))
        return false;
    LevelManager* levels = LevelManager::shared();
    m_shownLevel = levels->getLevel();
    m_shownMultiple = levels->getScoreMultiple();
    const float progress = levels->getCurrentProgress();

    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setName("level_progress");
    setType(Type::Bar);
    setMidpoint({0.0f, 0.5f});
    setBarChangeRate({1.0f, 0.0f});
    setPercentage(progress * 100.0f);

    const engine::Size barSize = bar->getContentSize();
    if (engine::NineSliceSprite* background =
            zorvan::makeScale9Sprite(nullptr, "level/lv_bar_bg.png", engine::Rect(20, 13, 1, 2))) {
        background->setContentSize(barSize);
        background->setPosition(barSize.width / 2, barSize.height / 2);
        addChild(background, -1);
    }
    m_levelLabel = zorvan::makeBoldLabel(this, "", 24, engine::Color4B(0, 0, 0, 255));
    updateLabel(m_shownLevel, m_shownMultiple);
    zorvan::enableCascadeOpacityRecursively(this);
    return true;
}

void LevelProgress::onGetExperience() {
    LevelManager* levels = LevelManager::shared();
    const int level = levels->getLevel();
    const int multiple = levels->getScoreMultiple();
    const float progress = levels->getCurrentProgress();
    stopAllActions();
    if (level > m_shownLevel) {
        setPercentage(0.0f);
        runAction(engine::ProgressTo::create(progress * kFillSecondsPerBar, progress * 100.0f));
    } else {
        const float current = getPercentage();
        const float seconds = std::max((progress - current / 100.0f) * kFillSecondsPerBar, kShortestFill);
        runAction(engine::ProgressFromTo::create(seconds, current, progress * 100.0f));
    }
    updateLabel(level, multiple);
    m_shownLevel = level;
    m_shownMultiple = multiple;
}

void LevelProgress::updateLabel(int level, int) {
    if (!m_levelLabel)
        return;
    m_levelLabel->setString(zorvan::formatLocalized("LEVEL_NUMBER", level));
    const engine::Size& size = getContentSize();
    m_levelLabel->setPosition(size.width / 2 - 4, size.height / 2);
}
