#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "framework/ui/scenes/DialogBase.h"
#include "meta/CoinManager.h"
#include "services/AdListener.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

/// One segment of a wheel: the reward's icon and its count.
class TurntableRewardItem : public engine::Widget {
public:
    /// The icon at scale 0.39, 53 above the count ("%d" for coins, "+%d" for the others).
    bool init(const RewardItem& reward);
    /// The winner's pop, with the wheel's lights behind its icon.
    void playSelectParticle();

    [[nodiscard]] const RewardItem& getReward() const { return m_reward; }
    [[nodiscard]] engine::Sprite* getIcon() const { return m_icon; }

private:
    RewardItem m_reward;
    engine::Sprite* m_icon = nullptr;  // our child
};

/// The lucky wheel of the home screen: eight weighted segments, one spin an opening paid with coins (60, 80
/// or 100 by the spins of the window) or by a video, four eased stages that end with the drawn segment at the
/// top, then the reward collect dialog, whose report closes the wheel. A spin starts only from the idle
/// wheel. Shown with zorvan::show<TurntableDialog>() at z 500; it reports nothing.
class TurntableDialog : public zorvan::DialogBase, public zorvan::exp::AdListener {
public:
    static constexpr const char* kLayout = "layout/home/turntable_dialog.xml";
    static constexpr const char* kName = "turntable_dialog";
    static constexpr int kVideoPlacement = 10;
    static constexpr int kBasePrice = 60;
    static constexpr int kPriceStep = 20;
    static constexpr float kRestStep = 1.2f;
    static constexpr float kSpinStep = 0.2f;
    static constexpr float kItemRadius = 140.0f;
    static constexpr float kLightRadius = 275.0f;
    static constexpr int kLightCount = 8;
    static constexpr float kMaxJitter = 20.454544f;

    TurntableDialog() = default;

    /// Placement 10 spins the idle wheel; other placements, and a video that comes while the wheel is not
    /// idle, are ignored.
    void onRewardReceived(int placement) override;
    /// The end of a spin: the lights at rest, the reward collect dialog, the spin counted.
    virtual void stopLottery();
    /// The eight segments of this wheel.
    virtual void initRewards();
    /// Draws the segment of the next spin by the weights.
    virtual void randomAnswer();

    /// The four-stage spin of the idle wheel; false (nothing drawn) when the wheel is not idle.
    bool startLottery();

    void onEnter() override;
    /// A wheel that leaves the stage while it turns credits the drawn segment at once and counts the spin.
    void onExit() override;

    /// The lucky wheel named "turntable_dialog" in the running scene, or nullptr.
    [[nodiscard]] static TurntableDialog* getCurrent();
    /// The price by the spins counted in the preferences.
    void initUsedCoin();
    /// Counts one spin in the preferences: the count + 1 and the time.
    static void updateStatus();
    [[nodiscard]] float getAnswerTargetAngle() const;
    [[nodiscard]] static float getAnswerItemAngle() { return 45.0f; }

    /// 60 + 20 per spin counted, the count read as at least 0, never past 2147483647.
    [[nodiscard]] static int priceForSpins(std::int64_t spins);
    /// The segment of the draw r (0 to the sum of the weights): the weights taken off in order, the first
    /// index at which r is 0 or below; 0 when there is none.
    [[nodiscard]] static int answerForDraw(std::int64_t r, const std::vector<int>& weights);
    /// The lucky wheel's weights, one per segment.
    static const std::vector<int>& weights();

    [[nodiscard]] int getUsedCoin() const { return m_usedCoin; }
    [[nodiscard]] int getAnswer() const { return m_answer; }
    [[nodiscard]] int getSpinCount() const { return m_spinCount; }
    [[nodiscard]] bool isSpinning() const { return m_spinning; }
    [[nodiscard]] const std::vector<RewardItem>& getRewards() const { return m_rewards; }
    [[nodiscard]] const std::vector<engine::Sprite*>& getLights() const { return m_lights; }
    [[nodiscard]] const std::vector<TurntableRewardItem*>& getItems() const { return m_items; }
    [[nodiscard]] engine::Node* getTurntable() const { return m_turntable; }
    [[nodiscard]] engine::Node* getItemsContainer() const { return m_itemsContainer; }

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;

    /// The content of the layout with its segments and lights; false when the layout cannot be built.
    bool buildWheel(const std::string& layout, const nlohmann::json& params);
    void createItems();
    void createFlashLight();
    /// Even lights toggle at once, odd ones a step later, every step.
    void runLightAction(float step);
    /// Draws r over the weights into `answer`.
    void drawAnswer(const std::vector<int>& weights);
    /// The reward collect dialog of the drawn segment on the running scene; nullptr when it cannot open.
    class RewardCollectDialog* showDrawnReward();
    /// Each segment's picture, its count and its type, in order.
    void setRewards(std::vector<RewardItem> rewards) { m_rewards = std::move(rewards); }

    int m_usedCoin = kBasePrice;
    int m_answer = 0;
    int m_spinCount = 0;
    engine::Node* m_turntable = nullptr;       // in the content
    engine::Node* m_itemsContainer = nullptr;  // in the content
    std::vector<RewardItem> m_rewards;
    std::vector<engine::Sprite*> m_lights;      // children of "flash_container"
    std::vector<TurntableRewardItem*> m_items;  // children of the items container
    bool m_spinning = false;
    int m_maxSpins = 1;          // spins one opening allows
    bool m_countsSpins = false;  // the lucky wheel counts its spins in the preferences
};
