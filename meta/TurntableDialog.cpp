/*
 * Runs a prize wheel whose winner is drawn before anything turns, so the animation only travels to
 * a result already held in m_answer. makeContent fills the rewards and the price first, because
 * the segments and the layout are built from them. A coin payment or a finished video leads to
 * startLottery, which draws, turns the wheel and sets a timer that ends in stopLottery. Rewards,
 * weights and segments are matched by index, 45 degrees apart. m_spinning and m_spinCount decide
 * whether a start is accepted, and m_spinning also tells onExit whether a drawn segment is still
 * owed.
 */
#include "meta/TurntableDialog.h"

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ZorvanCache.h"
#include "framework/ui/widgets/FlatButton.h"
#include "meta/RewardCollectDialog.h"
#include "meta/ShopDialog.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr const char* kLightOff = "turntable/luckyspin_light_nor.png";
constexpr const char* kLightOn = "turntable/luckyspin_light_open.png";
// The blinking is finite: 999 toggles last about 1199 s at the rest step of 1.2 s and about 200 s
// at the spin step of 0.2 s.
constexpr int kLightRepeats = 999;
constexpr int kLightTagOff = 0;
constexpr int kLightTagOn = 1;

/// (r sin a, r cos a) for a in degrees: 0 at the top, clockwise.
engine::Vec2 onCircle(float radius, float degrees) {
    // Sine goes to x and cosine to y, which matches the clockwise node rotation, so one angle can
    // serve for both position and rotation. With radius 140, 90 degrees gives (140, 0).
    const double radians = degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(radius * std::sin(radians)), static_cast<float>(radius * std::cos(radians))};
}

void fadeAwayButton(engine::Node* node) {
    // Touch goes off at once, since the button would still take taps during the 0.1 s fade and
    // after it. A node that is not a FlatButton only fades, and null is accepted.
    if (auto* button = dynamic_cast<zorvan::FlatButton*>(node))
        button->setTouchEnabled(false);
    if (node)
        node->runAction(engine::FadeOut::create(0.1f));
}

}  // namespace

// --- TurntableRewardItem

bool TurntableRewardItem::init(const RewardItem& reward) {
    if (!engine::Widget::init())
        return false;
    m_reward = reward;
    m_icon = zorvan::makeSprite(this, CoinManager::getRewardRes(reward.type));
    if (m_icon) {
        m_icon->setScale(0.39f);
        // createItems turns each item to its own angle, so "up" here points away from the wheel's
        // centre and the icon lies outside its count.
        m_icon->setPositionY(53.0f);
    }
    const std::string text = zorvan::to_string(reward.type == VirtualItemType::Coins ? "%d" : "+%d", reward.count);
    if (engine::Label* label = zorvan::makeBoldLabel(this, text, 32.0f, {255, 255, 255, 255})) {
        label->enableOutline({129, 75, 38, 255}, 3);
        label->setPosition(0.0f, 0.0f);
    }
    return true;
}

void TurntableRewardItem::playSelectParticle() {
    if (!m_icon)
        return;
    engine::Sprite* icon = m_icon;
    // The pop ends at 0.39, the scale set in init; change both together or the icon stays at
    // another size after a win. The callback holds the bare icon pointer, which works because the
    // icon itself runs the action.
    icon->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.1f, 0.4f),
        engine::CallFunc::create([icon] {
            auto* lights =
                dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle("particle/spin_on_lights.plist"));
            if (!lights)
                return;
            // The particle node removes itself when it finishes, so nothing here keeps a pointer
            // to it. As a child of the icon it inherits the icon's scale: 2.0 under 0.4 shows at
            // 0.8 at first and swells with the pop.
            lights->setAutoRemoveOnFinish(true);
            lights->setScale(2.0f);
            lights->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
            icon->addChild(lights, -10);
        }),
        engine::ScaleTo::create(0.1f, 0.5f),
        engine::ScaleTo::create(0.1f, 0.39f),
    }));
}

// --- TurntableDialog

const std::vector<int>& TurntableDialog::weights() {
    static const std::vector<int> table = {30, 100, 70, 100, 30, 100, 70, 100};
    return table;
}

int TurntableDialog::priceForSpins(std::int64_t spins) {
    // The count is a preference a player can edit: never below the first price, never wrapped.
    const std::int64_t price = kBasePrice + kPriceStep * std::max<std::int64_t>(spins, 0);
    // The sum is made in 64 bits and capped before the narrowing cast: a count of 2000000000 costs
    // 2147483647 instead of wrapping to some other price.
    return static_cast<int>(std::min<std::int64_t>(price, std::numeric_limits<int>::max()));
}

int TurntableDialog::answerForDraw(std::int64_t r, const std::vector<int>& weights) {
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // With weights 30, 100, 70, a draw of 130 becomes 100, then 0, and picks index 1; 131
        // becomes 101, 1, -69 and picks index 2. Both 0 and 30 pick index 0.
        r -= weights[i];
        if (r <= 0)
            return static_cast<int>(i);
    }
    return 0;
}

void TurntableDialog::initRewards() {
    // The order pairs with weights(), whose sum is 600: the two segments of 3 rotators weigh 60
    // together, those of 2 rotators 140, and the 40 and 80 coin pairs 200 each. Moving a reward
    // changes its odds.
    m_rewards = {{VirtualItemType::Rotate, 3, 0}, {VirtualItemType::Coins, 40, 0}, {VirtualItemType::Rotate, 2, 0},
                 {VirtualItemType::Coins, 80, 0}, {VirtualItemType::Rotate, 3, 0}, {VirtualItemType::Coins, 40, 0},
                 {VirtualItemType::Rotate, 2, 0}, {VirtualItemType::Coins, 80, 0}};
}

void TurntableDialog::initUsedCoin() {
    m_usedCoin = priceForSpins(Settings::getInt(Settings::kShowTurntableDialogTimes, 0));
}

void TurntableDialog::updateStatus() {
    Settings::set(Settings::kShowTurntableDialogTimes, Settings::getInt(Settings::kShowTurntableDialogTimes, 0) + 1);
    Settings::set(Settings::kLastShowTurntableDialog, static_cast<int>(engine::Clock::shared()->wallSeconds()));
}

float TurntableDialog::getAnswerTargetAngle() const {
    const float rotation = m_itemsContainer ? m_itemsContainer->getRotation() : 0.0f;
    // startLottery turns the wheel by 3600 minus this angle, before jitter. On a fresh wheel with
    // answer 3 it is 135, so the wheel turns 3465 degrees, nine turns and 225; segment 3, placed
    // at 135, then stands at 360, the top.
    return 45.0f * static_cast<float>(m_answer) + rotation - 3600.0f * static_cast<float>(m_spinCount);
}

TurntableDialog* TurntableDialog::getCurrent() {
    engine::Scene* scene = zorvan::getDialogTargetScene();
    return scene ? zorvan::findChildById<TurntableDialog>(scene, kName) : nullptr;
}

bool TurntableDialog::buildWheel(const std::string& layout, const nlohmann::json& params) {
    m_content = zorvan::makeNodeWithXml(nullptr, layout, params);
    // Without content the caller stops here. A missing "turntable" or "items_container" does not
    // fail the build; startLottery refuses to spin in that case.
    if (!m_content)
        return false;
    m_turntable = zorvan::findChildById(m_content, "turntable");
    m_itemsContainer = zorvan::findChildById(m_content, "items_container");
    createItems();
    createFlashLight();
    return true;
}

void TurntableDialog::makeContent() {
    setBgOpacity(205);
    setName(kName);
    m_maxSpins = 1;
    m_countsSpins = true;
    // Rewards and price must be set before buildWheel, which makes one segment per reward and
    // passes the price to the layout as text.
    initRewards();
    initUsedCoin();
    if (!buildWheel(kLayout, nlohmann::json{{"coin", std::to_string(m_usedCoin)}}))
        return;
    if (auto* video = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_ad")) {
        // The click only asks for the video; the spin starts later, in onRewardReceived.
        video->setCallBack([] {
            Stats::onEvent("Lucky_spin_RV_click");
            AdManager::shared()->showRewarded(kVideoPlacement);
        });
    }
    if (auto* coin = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_coin")) {
        coin->setCallBack([this] {
            Stats::onEvent("Lucky_spin_coin_click");
            // The two state checks come before the payment, so a tap on a busy or used wheel takes
            // no coins and startLottery then turns it down. A refused payment opens the shop and
            // leaves the wheel idle.
            if (!m_spinning && m_spinCount < m_maxSpins &&
                !CoinManager::shared()->use(VirtualItemType::Coins, m_usedCoin)) {
                (void)zorvan::show<ShopDialog>();
                return;
            }
            startLottery();
        });
    }
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close")) {
        close->setCallBack([this] {
            Stats::onEvent("Lucky_spin_close");
            dismiss();
        });
    }
    runLightAction(kRestStep);
    Stats::onEvent("Lucky_spin_show");
}

void TurntableDialog::createItems() {
    if (!m_itemsContainer || m_rewards.empty())
        return;
    // Eight rewards give a step of 45, the same figure the spin and getAnswerTargetAngle use as a
    // constant. A different number of segments would need those changed too.
    const int step = 360 / static_cast<int>(m_rewards.size());
    for (std::size_t i = 0; i < m_rewards.size(); ++i) {
        auto* item = zorvan::create<TurntableRewardItem>(m_rewards[i]);
        if (!item)
            continue;
        const float angle = static_cast<float>(step * static_cast<int>(i));
        item->setPosition(onCircle(kItemRadius, angle));
        item->setRotation(angle);
        m_itemsContainer->addChild(item);
        m_items.push_back(item);
    }
}

void TurntableDialog::createFlashLight() {
    engine::Node* container = zorvan::findChildById(m_content, "flash_container");
    if (!container)
        return;
    for (int i = 0; i < kLightCount; ++i) {
        engine::Sprite* light = zorvan::makeSprite(container, kLightOff);
        if (!light)
            continue;
        light->setPosition(onCircle(kLightRadius, 45.0f * static_cast<float>(i)));
        m_lights.push_back(light);
    }
}

void TurntableDialog::runLightAction(float step) {
    for (std::size_t i = 0; i < m_lights.size(); ++i) {
        engine::Sprite* light = m_lights[i];
        // The old blinking must stop before the new one starts, or two sequences at different
        // steps would flip the same tag.
        light->stopAllActions();
        light->setTag(kLightTagOff);
        // The tag names the picture to show next, not the one on display. Starting from off, the
        // first toggle shows the off picture again and the second lights it. At a step of 1.2 s
        // even lights first light up at 2.4 s and odd ones at 3.6 s, so neighbours alternate.
        auto* toggle = engine::CallFunc::create([light] {
            const bool on = light->getTag() == kLightTagOn;
            engine::showFrameOrFile(light, on ? kLightOn : kLightOff);
            light->setTag(on ? kLightTagOff : kLightTagOn);
        });
        light->runAction(engine::Sequence::create({
            engine::DelayTime::create(i % 2 == 0 ? 0.0f : step),
            engine::Repeat::create(engine::Sequence::create({engine::DelayTime::create(step), toggle}), kLightRepeats),
        }));
    }
}

void TurntableDialog::showEnterAnimation(float delay) {
    if (m_content) {
        // The fade does not wait for the delay, but scale 0 keeps the content hidden until the
        // delay is over; it then jumps to 0.2, overshoots to 1.15 and settles at 1.
        m_content->setOpacity(0);
        m_content->setScale(0.0f);
        m_content->runAction(engine::Spawn::create({
            engine::FadeIn::create(0.3f),
            engine::Sequence::create({engine::DelayTime::create(delay), engine::ScaleTo::create(0.0f, 0.2f),
                                      engine::ScaleTo::create(0.16f, 1.15f), engine::ScaleTo::create(0.16f, 1.0f)}),
        }));
    }
    setOpacity(0);
    stopAllActions();
    runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(0.15f, getBgOpacity())}));
}

void TurntableDialog::drawAnswer(const std::vector<int>& table) {
    m_answer = 0;
    // The table is cut to the number of rewards, so the drawn index always has a reward when there
    // is at least one. With no entries the sum is 0 and the answer stays 0.
    const std::size_t n = std::min(table.size(), m_rewards.size());
    const std::vector<int> used(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n));
    std::int64_t sum = 0;
    for (int weight : used) sum += weight;
    m_answer = answerForDraw(engine::Random::shared()->uniformInt(0, sum), used);
}

void TurntableDialog::randomAnswer() {
    drawAnswer(weights());
}

bool TurntableDialog::startLottery() {
    // One spin at a time, and no more than the opening allows: a video that ends during a spin, or after
    // the last one, would turn the wheel a second time and pay twice.
    if (m_spinning || m_spinCount >= m_maxSpins || !m_turntable || !m_itemsContainer || m_rewards.empty())
        return false;
    m_spinning = true;
    fadeAwayButton(zorvan::findChildById(m_content, "btn_ad"));
    fadeAwayButton(zorvan::findChildById(m_content, "btn_coin"));
    if (engine::Node* close = zorvan::findChildById(m_content, "btn_close"))
        close->setVisible(false);

    // The draw has to come before the angles, which are computed from m_answer.
    randomAnswer();
    // The last term cancels the ten turns each earlier spin left in the container's rotation, so a
    // further spin again makes about ten turns instead of nearly none.
    const float base = 45.0f * static_cast<float>(m_answer) + m_itemsContainer->getRotation() -
                       3600.0f * static_cast<float>(m_spinCount);
    // The wheel stops up to 20.45 degrees off the segment's middle. That is less than the half
    // width of 22.5, so the drawn segment is still the one at the top.
    const float jitter = engine::Random::shared()->uniformFloat(-kMaxJitter, kMaxJitter);
    const float target = base + jitter;
    const auto t = static_cast<float>(engine::Random::shared()->uniformDouble(0.5, 0.7));

    // The four turns add up to 3600 - target: the third overshoots by 5 degrees and the last takes
    // them back. Their times add up to 9.33 t, between about 4.7 and 6.5 s.
    auto* rotation = engine::Sequence::create({
        engine::EaseQuinticIn::create(engine::RotateBy::create(t, 1080.0f)),
        engine::RotateBy::create(1.33f * t, 1440.0f),
        engine::EaseCubicOut::create(engine::RotateBy::create(3.5f * t, 1080.0f - target + 5.0f)),
        engine::EaseSineOut::create(engine::RotateBy::create(3.5f * t, -5.0f)),
    });
    // A running action belongs to one node, so the items get a clone; both nodes turn by the same
    // amounts and stay aligned.
    m_itemsContainer->runAction(rotation->clone());
    m_turntable->runAction(rotation);

    // The timer waits 9.53 t, which is 0.2 t after the wheel has come to rest. A change to the
    // stage times above must be carried over here, or the winner pops while the wheel still turns.
    m_content->runAction(engine::Sequence::create({
        engine::DelayTime::create(9.53f * t),
        engine::CallFunc::create([this] {
            if (m_answer >= 0 && static_cast<std::size_t>(m_answer) < m_items.size())
                m_items[static_cast<std::size_t>(m_answer)]->playSelectParticle();
            Sounds::playEffect(Sounds::kCasinoWin);
        }),
        engine::DelayTime::create(0.8f),
        engine::CallFunc::create([this] { stopLottery(); }),
    }));
    runLightAction(kSpinStep);
    scheduleOnce([](float) { Sounds::playEffect(Sounds::kCasinoWheel); }, 0.3f, "play_wheel_shound");
    return true;
}

RewardCollectDialog* TurntableDialog::showDrawnReward() {
    // The flag is cleared before the dialog opens, so an exit from here on no longer credits the
    // segment in onExit.
    m_spinning = false;
    runLightAction(kRestStep);
    return zorvan::show<RewardCollectDialog>(m_rewards[static_cast<std::size_t>(m_answer)]);
}

void TurntableDialog::stopLottery() {
    const RewardItem& reward = m_rewards[static_cast<std::size_t>(m_answer)];
    RewardCollectDialog* dialog = showDrawnReward();
    Stats::onEvent("Lucky_spin_rewards",
                   {{"pay", reward.type == VirtualItemType::Coins ? m_usedCoin : 1}, {"rewards", reward.count}});
    if (dialog) {
        // The wheel is looked up again when the report comes rather than captured, since it may
        // have left the scene by then.
        dialog->setCallback([](int) {
            if (TurntableDialog* wheel = getCurrent())
                wheel->dismiss();
        });
    }
    updateStatus();
    // With one spin allowed, this count is what makes startLottery refuse another start once the
    // wheel is idle again.
    ++m_spinCount;
}

void TurntableDialog::onRewardReceived(int placement) {
    if (placement == kVideoPlacement)
        startLottery();
}

void TurntableDialog::onEnter() {
    AdManager::shared()->addAdListener(this);
    DialogBase::onEnter();
}

void TurntableDialog::onExit() {
    // The listener goes first, so a late video reward cannot start a spin on a wheel that is
    // leaving.
    AdManager::shared()->removeAdListener(this);
    if (m_spinning) {
        // The price is spent and the segment drawn: the player keeps what the wheel was turning to.
        m_spinning = false;
        const RewardItem& reward = m_rewards[static_cast<std::size_t>(m_answer)];
        // Only coins and rotators are credited here; a reward of another type adds nothing.
        if (reward.type == VirtualItemType::Coins || reward.type == VirtualItemType::Rotate)
            CoinManager::shared()->add(reward.type, reward.count, 0.0f);
        if (m_countsSpins)
            updateStatus();
        ++m_spinCount;
        engine::log("[Turntable] the wheel left the stage during a spin; its segment is credited");
    }
    DialogBase::onExit();
}
