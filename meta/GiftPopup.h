#pragma once

#include "framework/ui/scenes/DialogBase.h"
#include "meta/CoinManager.h"

#include <vector>

/// A row of rewards (large pictures with their amounts) and a claim button that credits them all and
/// closes the popup. It stays on screen while the scene changes; neither the back key nor a touch outside
/// closes it. Opened with zorvan::show<GiftPopup>(items).
class GiftPopup : public zorvan::DialogBase {
public:
    GiftPopup() = default;

    /// Keeps the rewards that can be paid (a known kind and a count above 0; the others are logged and
    /// left out), then builds the popup with no entry delay.
    bool init(const std::vector<RewardItem>& items);
    using DialogBase::init;

    /// The rewards the claim pays, in order.
    [[nodiscard]] const std::vector<RewardItem>& getItems() const { return m_items; }
    /// The container of the reward pictures (a child of the content), or nullptr before it is built.
    [[nodiscard]] engine::Node* getRewardsRow() const { return m_row; }

protected:
    void makeContent() override;
    /// The row of pictures: coins and rotators each get a picture with its light, amount and sparkles.
    void createRewards();

private:
    std::vector<RewardItem> m_items;
    engine::Node* m_row = nullptr;  // borrowed: a child of the content
};
