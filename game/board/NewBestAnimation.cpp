/*
 * Builds the record banner and times its effects. init asks the state manager which record the
 * score breaks, and that type selects plate, title and colours through one table. The plate,
 * title, crown and sparkle are children of the banner, while the fireworks go on the running scene
 * and so do not follow the banner's scale. Timers on the banner then start the sparkle at 0.2 s,
 * the light sweep with one firework at 0.5 s and the other firework at 1 s.
 */
#include "game/board/NewBestAnimation.h"

#include "engine/actions/Actions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/ZorvanCache.h"
#include "game/board/BoardPictures.h"
#include "game/classic/StateManager.h"

namespace {

// What distinguishes one record type's banner from another's; `title` is a string-table key,
// translated only when the label is made.
struct RecordLook {
    const char* plate;
    const char* title;
    engine::Color4B color;
    engine::Color4B shadow;
};

constexpr RecordLook kToday = {"record/img_best_bg_today.png", "TODAY BEST", {255, 255, 237, 255}, {58, 3, 0, 255}};
constexpr RecordLook kWeek = {"record/img_best_bg_week.png", "WEEK BEST", {255, 241, 233, 255}, {64, 7, 0, 255}};
constexpr RecordLook kMonth = {"record/img_best_bg_month.png", "MONTH BEST", {255, 233, 237, 255}, {55, 6, 16, 255}};
constexpr RecordLook kAllTime = {
    "record/img_best_bg_all.png", "ALL TIME BEST", {245, 236, 255, 255}, {34, 14, 68, 255}};

// Returns a reference to one of the constants above, so it stays valid for the whole run. Unlisted
// values fall back to today's look.
const RecordLook& lookOf(HighScore::TYPE type) {
    switch (type) {
        case HighScore::WEEK:
            return kWeek;
        case HighScore::MONTH:
            return kMonth;
        case HighScore::ALL_TIME:
            return kAllTime;
        default:
            return kToday;
    }
}

// A range test, so it depends on TODAY being the lowest and ALL_TIME the highest of the four
// enumerators.
bool isKnown(HighScore::TYPE type) {
    return type >= HighScore::TODAY && type <= HighScore::ALL_TIME;
}

// Gives null both when the cache has nothing and when it returns a node of another class, so one
// null check covers both cases for the callers.
engine::ParticleSystem* pooledParticle(const char* plist) {
    return dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle(plist));
}

}  // namespace

std::string NewBestAnimation::getBreakScoreRes(HighScore::TYPE type) {
    return lookOf(type).plate;
}

std::string NewBestAnimation::getBreakScoreName(HighScore::TYPE type) {
    return lookOf(type).title;
}

engine::Color4B NewBestAnimation::getBreakScoreColor(HighScore::TYPE type) {
    return lookOf(type).color;
}

engine::Color4B NewBestAnimation::getBreakScoreShadowColor(HighScore::TYPE type) {
    // A type outside the four looks like today's record but keeps the all-time shadow.
    return isKnown(type) ? lookOf(type).shadow : kAllTime.shadow;
}

bool NewBestAnimation::init(int score) {
    if (!Node::init())
        return false;
    setContentSize(engine::Size(kWidth, kHeight));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 center(kWidth / 2.0f, kHeight / 2.0f);
    // The type is looked up once, so the plate, title and colours agree with one another.
    const HighScore::TYPE type = StateManager::shared()->getBreakHighScore(score).type;

    m_plate = makeBoardPicture(getBreakScoreRes(type));
    if (m_plate) {
        m_plate->setPosition(center);
        addChild(m_plate);
    }
    m_title =
        zorvan::makeBoldLabel(this, zorvan::L_STR(getBreakScoreName(type)), 46, engine::Color4B(255, 255, 255, 255));
    if (m_title) {
        m_title->setTextColor(getBreakScoreColor(type));
        m_title->enableShadow(getBreakScoreShadowColor(type), engine::Size(0.0f, -2.0f), 0);
        m_title->setPosition(center.x, center.y + 50.0f);
        // The label may already carry a scale, so its visible width is compared, but the new scale
        // is worked out from the unscaled width. A title 450 wide at scale 1 becomes 360 / 450 =
        // 0.8.
        const float width = m_title->getContentSize().width * m_title->getScaleX();
        if (width > kTitleMaxWidth)
            m_title->setScale(kTitleMaxWidth / m_title->getContentSize().width);
    }
    if (engine::Sprite* crown = makeBoardPicture("game/best_crown.png")) {
        // Centred 66 points above the banner's top edge; z −1 draws it behind the plate.
        crown->setPosition(kWidth / 2.0f, kHeight + 66.0f);
        addChild(crown, -1);
    }
    m_sparkle = ZorvanCache::getParticle("particle/new_best.plist");
    if (auto* sparkle = dynamic_cast<engine::ParticleSystem*>(m_sparkle)) {
        // Kept stopped until the timer below resets it, so the sparkle does not play while the
        // banner is still at scale 0.
        sparkle->stopSystem();
        sparkle->setPosition(center.x, center.y + 30.0f);
        addChild(sparkle);
    }
    if (engine::Scene* scene = engine::Director::shared()->getRunningScene())
        startFireworks(scene);
    scheduleOnce(
        [this](float) {
            if (auto* sparkle = dynamic_cast<engine::ParticleSystem*>(m_sparkle))
                sparkle->resetSystem();
        },
        0.2f, "best_particle");

    // The starting point for the action below, which grows the banner into view.
    setScale(0.0f);
    zorvan::runActionWithXml(this, "anim/game_record", zorvan::ActionCallbacks());
    Sounds::playEffect(Sounds::kNewRecord);
    return true;
}

void NewBestAnimation::startFireworks(engine::Node* scene) {
    // Placed before they have a parent, so the alignment measures the visible screen.
    if (engine::ParticleSystem* fireworkA = pooledParticle("particle/newbest_fireworks.plist")) {
        // Stopped now and restarted by the 1 s timer; the reference kept in m_fireworkA holds it
        // until then.
        fireworkA->stopSystem();
        zorvan::Align(fireworkA).centerX(170.0f).centerY(428.0f);
        scene->addChild(fireworkA);
        m_fireworkA = fireworkA;
    }
    if (engine::ParticleSystem* fireworkB = pooledParticle("particle/newbest_fireworks.plist")) {
        fireworkB->stopSystem();
        zorvan::Align(fireworkB).centerX(-160.0f).centerY(428.0f);
        scene->addChild(fireworkB);
        m_fireworkB = fireworkB;
    }
    // The two side fireworks are neither stopped nor given a timer here, so no reference to them
    // is kept.
    if (engine::ParticleSystem* left = pooledParticle("particle/game_fireworks.plist")) {
        zorvan::Align(left).leftMargin(-100.0f).centerY(120.0f);
        scene->addChild(left, 30);
    }
    if (engine::ParticleSystem* right = pooledParticle("particle/game_fireworks.plist")) {
        // Mirrors the same effect, so that the right side faces inwards like the left.
        right->setScaleX(-1.0f);
        zorvan::Align(right).rightMargin(-100.0f).centerY(120.0f);
        scene->addChild(right, 30);
    }
    scheduleOnce(
        [this](float) {
            if (m_plate)
                showSpriteSplash(m_plate);
            // The member is a plain node reference, so the cast is repeated here; it also skips a
            // firework that was never created.
            if (auto* fireworkB = dynamic_cast<engine::ParticleSystem*>(m_fireworkB.get()))
                fireworkB->resetSystem();
        },
        0.5f, "best_particle1");
    scheduleOnce(
        [this](float) {
            if (auto* fireworkA = dynamic_cast<engine::ParticleSystem*>(m_fireworkA.get()))
                fireworkA->resetSystem();
        },
        1.0f, "best_particle2");
}

// Sweeps a light across the plate, clipped to the mask picture. It does nothing when the plate or
// either picture is missing, so no half-built clip is left on the plate.
void NewBestAnimation::showSpriteSplash(engine::Sprite* plate) {
    if (!plate)
        return;
    engine::Sprite* mask = makeBoardPicture("record/img_best_bg_mask.png");
    engine::Sprite* light = makeBoardPicture("record/img_best_light.png");
    if (!mask || !light)
        return;
    const engine::Size size = plate->getContentSize();
    const engine::Vec2 center(size.width / 2.0f, size.height / 2.0f);
    // The mask is placed in the plate's own coordinates, as the clip that uses it becomes a child
    // of the plate.
    mask->setPosition(center);
    engine::ClippingNode* clip = engine::ClippingNode::create(mask);
    // Only mask pixels with enough alpha let the light through, which keeps it off the plate's
    // transparent surroundings.
    clip->setAlphaThreshold(0.8f);
    clip->setCascadeOpacityEnabled(true);
    clip->setName("flashlight");
    plate->addChild(clip, 1000);

    light->setContentSize(engine::Size(kLightWidth, 349.0f));
    light->setPosition(center);
    // Starts one light width left of the plate, where the mask hides it.
    light->setPositionX(-kLightWidth);
    clip->addChild(light);
    // Each pass starts again from the left at the plate's height, where the mask lets it show.
    const engine::Vec2 restart(-kLightWidth, center.y);
    // The distance takes the light from −257 to one light width beyond the right edge. For a plate
    // 458 wide that is 2 · 257 + 458 = 972 points, ending at x = 715. The jump back therefore
    // happens out of sight, and the 3 s wait separates the passes.
    auto* pass =
        engine::Sequence::create({engine::MoveBy::create(0.6f, engine::Vec2(2.0f * kLightWidth + size.width, 0.0f)),
                                  engine::Place::create(restart), engine::DelayTime::create(3.0f)});
    light->runAction(engine::Repeat::create(pass, 2));
}
