/*
 * Moves a bar from the previous game's fill to this game's and, when it is full, flies a gift to
 * the middle of the screen and opens a gift box there. init sets the old fill,
 * showCollectAnimationIfNeed runs the move, and the last step of that move calls
 * showCompleteAnimation. The callback and the task sit in a ref-counted GiftFlow that the flying
 * gift and the box's exit hook hold as well, so the end of the flow does not depend on the bar.
 */
#include "game/classic/DoneProgress.h"

#include "engine/actions/Actions.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ZorvanCache.h"
#include "game/classic/DoneTaskDialog.h"
#include "meta/Task.h"

/// What the gift-box flow shares between the bar and the box's exit hook.
class GiftFlow : public engine::Ref {
public:
    std::function<void()> callback;  // run once, then emptied
    engine::RefPtr<Task> task;       // held from the flight until the box has left the scene
};

namespace {

constexpr const char* kBarPicture = "done/img_progress.png";
constexpr const char* kBarBackground = "done/img_progress_bg.png";
constexpr const char* kGiftPicture = "done/img_progress_gift.png";
constexpr const char* kSparkParticle = "particle/done_progress.plist";
constexpr float kGiftIconScale = 0.33f;

TaskData giftBoxData() {
    return TaskData{7, 1, TaskData::kRewardGiftBox, 8, {1, 2}};
}

// The box's exit hook holds the flow, so it works after the bar has gone with its dialog or scene.
void openGiftBox(const engine::RefPtr<GiftFlow>& flow) {
    DoneTaskDialog* box = zorvan::show<DoneTaskDialog>(flow->task.get());
    if (!box) {
        flow->task.reset();
        return;
    }
    box->setOnExitCallback([flow] {
        // A box that leaves with its scene never ran the exit animation that claims it: pay it here.
        if (flow->task && !flow->task->isClaimed())
            flow->task->collectReward();
        flow->task.reset();
        // Taken out of the flow before the call, so a callback that sets a new one does not have
        // it wiped afterwards, and a second exit finds nothing to run.
        std::function<void()> callback = std::move(flow->callback);
        flow->callback = nullptr;
        if (callback)
            callback();
    });
}

}  // namespace

// The first game fills the bar alone, then come three cycles of three games, then cycles of four.
// The game that completes one of these later cycles yields 0, which showCollectAnimationIfNeed
// turns into a full bar.
float DoneProgress::calculPercent(int k) {
    if (k <= 0)
        return 0.0f;
    if (k == 1)
        return 1.0f;
    // Games 2, 3 and 4 give 1/3, 2/3 and 0, and so do 5 to 7 and 8 to 10.
    if (k <= 10)
        return static_cast<float>((k - 1) % 3) / 3.0f;
    // The low two bits with the second one flipped make the cycle start at game 11: 11, 12, 13 and
    // 14 give 0.25, 0.5, 0.75 and 0.
    return static_cast<float>((k & 3) ^ 2) / 4.0f;
}

DoneProgress::DoneProgress() : m_flow(engine::finishCreate(new GiftFlow())) {}

// Defined here, where GiftFlow is a complete type; the header only declares it.
DoneProgress::~DoneProgress() = default;

bool DoneProgress::init() {
    if (!Node::init())
        return false;
    engine::Sprite* picture = zorvan::makeSprite(nullptr, kBarPicture);
    // The bar is the one part init insists on. The background, spark and gift icon may be missing,
    // so later code checks the last two for null.
    m_bar = picture ? engine::ProgressTimer::create(picture) : nullptr;
    if (!m_bar)
        return false;
    m_bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint on the left edge and a change rate in x alone make the fill grow from left to
    // right.
    m_bar->setMidpoint({0.0f, 0.5f});
    m_bar->setBarChangeRate({1.0f, 0.0f});
    m_bar->setAnchorPoint({0.5f, 0.5f});
    addChild(m_bar);
    const engine::Size barSize = m_bar->getContentSize();
    if (engine::NineSliceSprite* background = zorvan::makeScale9Sprite(nullptr, kBarBackground, {22, 21, 2, 2})) {
        background->setContentSize({barSize.width + 12.0f, barSize.height + 12.0f});
        background->setAnchorPoint({0.5f, 0.5f});
        addChild(background, -1);
    }
    m_spark = dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle(kSparkParticle));
    if (m_spark)
        m_bar->addChild(m_spark);
    m_giftIcon = zorvan::makeSprite(m_bar, kGiftPicture);
    if (m_giftIcon) {
        m_giftIcon->setScale(kGiftIconScale);
        zorvan::Align(m_giftIcon).rightBottom(0.0f, 18.0f);
    }
    zorvan::enableCascadeOpacityRecursively(this);

    // The count includes the game just ended, so the fill to start from is that of one game less:
    // at 12 finished games the bar starts at 0.25 and moves to 0.5.
    const int finished = Settings::getInt(Settings::kFinishCount, 0);
    float start = calculPercent(finished - 1);
    if (start >= 1.0f)
        start = 0.0f;  // after the first game the bar starts empty, not full
    m_bar->setPercentage(start * 100.0f);
    if (m_spark) {
        m_spark->setPosition(kBarWidth * start, kSparkY);
        m_spark->stopSystem();
    }
    return true;
}

void DoneProgress::setCallBack(const std::function<void()>& callback) {
    m_flow->callback = callback;
}

void DoneProgress::showCollectAnimationIfNeed() {
    float target = calculPercent(Settings::getInt(Settings::kFinishCount, 0));
    // The exact comparison holds because a completed cycle has a zero numerator, not a rounded
    // fraction.
    if (target == 0.0f)
        target = 1.0f;  // a completed cycle shows a full bar
    const float change = target - m_bar->getPercentage() / 100.0f;
    // Between 0.6 and 1 second: a step of 1/3 takes 0.6, and the whole bar after the first game
    // takes 1.
    const float duration = change < 0.6f ? 0.6f : std::min(change, 1.0f);
    // The gift hops after a partial step too. Its two hops last 0.44 seconds, so the 0.68 second
    // delay lets the icon settle before its position is read for the flight.
    m_bar->runAction(engine::Sequence::create({
        engine::ProgressTo::create(duration, target * 100.0f),
        engine::CallFunc::create([this] { showGiftAnimation(); }),
        engine::DelayTime::create(0.68f),
        engine::CallFunc::create([this, target] {
            if (target >= 1.0f)
                showCompleteAnimation();
        }),
    }));
    if (m_spark) {
        m_spark->resetSystem();
        m_spark->runAction(
            engine::EaseSineInOut::create(engine::MoveTo::create(duration, {kBarWidth * target, kSparkY})));
    }
}

void DoneProgress::showGiftAnimation() {
    if (!m_giftIcon)
        return;
    m_giftIcon->runAction(
        engine::Repeat::create(engine::Sequence::create({engine::MoveBy::create(0.14f, {0.0f, 30.0f}),
                                                         engine::MoveBy::create(0.08f, {0.0f, -30.0f})}),
                               2));
}

void DoneProgress::showCompleteAnimation() {
    if (m_spark)
        m_spark->stopSystem();
    m_flow->task = Task::create(kGiftTaskIndex, giftBoxData());
    // Hidden, not removed: the icon's world position is still needed below.
    setVisible(false);

    engine::Scene* scene = zorvan::getDialogTargetScene();
    engine::Sprite* gift = scene ? zorvan::makeSprite(nullptr, kGiftPicture) : nullptr;
    // Without a scene or a picture there is no flight, and the box opens at once.
    if (!gift) {
        openGiftBox(m_flow);
        return;
    }
    const engine::Vec2 from =
        m_giftIcon ? m_giftIcon->convertToWorldSpaceAR(engine::Vec2::ZERO) : convertToWorldSpace(engine::Vec2::ZERO);
    gift->setScale(kGiftIconScale);
    gift->setPosition(from);
    scene->addChild(gift, 510);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const engine::Vec2 centre{visible.width / 2, visible.height / 2};
    // Both control points are this one, up and to the right of the centre, so the gift arcs over
    // before it drops to its end.
    const engine::Vec2 control = centre + engine::Vec2{90.0f, 220.0f};
    engine::BezierConfig path;
    path.controlPoint1 = control;
    path.controlPoint2 = control;
    path.endPosition = centre + engine::Vec2{0.0f, 50.0f};
    // The box opens from the flow, not from this node: the bar may be gone by the time the gift lands.
    gift->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::BezierTo::create(0.4f, path), engine::ScaleTo::create(0.4f, 1.0f)}),
        engine::CallFunc::create([flow = m_flow] { openGiftBox(flow); }),
        engine::FadeOut::create(0.2f),
        engine::RemoveSelf::create(),
    }));
    Sounds::playEffect(Sounds::kBoxJump);
}
