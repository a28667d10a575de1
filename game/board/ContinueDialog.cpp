/*
 * Runs the revive offer from its layout to a single reported outcome. makeContent loads the XML
 * and wires the buttons; closing, paying and a received reward all meet in dismiss(Result), which
 * lets the first one through and drops the rest. The video button reports nothing itself: its
 * result comes back through onRewardReceived, which is why the dialog listens to the ad manager
 * from onEnter to onExit. The way it was closed, kept in m_slideOut, decides the exit animation.
 */
#include "game/board/ContinueDialog.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/BlockDecorManager.h"
#include "game/board/Drawer.h"
#include "game/board/Shape.h"
#include "game/classic/StateManager.h"
#include "meta/CoinManager.h"
#include "meta/ShopDialog.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr std::uint8_t kBgOpacity = 205;
constexpr int kPreviewCellSize = 70;
constexpr int kSingleCellSize = 50;
constexpr float kPreviewRaise = 56.0f;
constexpr float kSingleDrop = 98.0f;

zorvan::FlatButton* button(engine::Node* content, const char* id) {
    return zorvan::findChildById<zorvan::FlatButton>(content, id);
}

}  // namespace

// Without saved data the price is the base 60; after two revives it is 60 + 20 × 2 = 100.
int ContinueDialog::getPrice() {
    const SavedData* saved = StateManager::shared()->getSavedData();
    return kBasePrice + kPricePerRevive * (saved ? saved->continueCount : 0);
}

bool ContinueDialog::init(Drawer* drawer) {
    // Has to be stored before makeContent runs, since the previews read the tray's pieces.
    m_drawer = drawer;
    setBgOpacity(kBgOpacity);
    return DialogBase::init(0.0f);
}

void ContinueDialog::dismiss(Result result) {
    if (m_resultReported)
        return;
    // Set before the callback, so a dismiss made from inside it returns at the check above and
    // can't report twice.
    m_resultReported = true;
    engine::RefPtr<ContinueDialog> keep(this);  // the opener may take the dialog off the stage
    notifyCallback(result);
    DialogBase::dismiss();
}

void ContinueDialog::onEnter() {
    DialogBase::onEnter();
    AdManager::shared()->addAdListener(this);
}

void ContinueDialog::onExit() {
    AdManager::shared()->removeAdListener(this);
    DialogBase::onExit();
}

void ContinueDialog::onRewardReceived(int placement) {
    // Rewards of other placements leave the offer open.
    if (placement == AdManager::kRevivePlacement)
        dismiss(kRevived);
}

void ContinueDialog::makeContent() {
    setBgOpacity(kBgOpacity);
    // Read once and kept, so the amount charged later is the amount printed on the button.
    m_price = getPrice();
    m_content =
        zorvan::makeNodeWithXml(nullptr, "layout/game/continue_dialog.xml", json{{"price", std::to_string(m_price)}});
    if (!m_content)
        return;
    if (zorvan::FlatButton* close = button(m_content, "btn_close")) {
        close->setCallBack([this] {
            // Must precede dismiss, because showExitAnimation reads it to choose between sliding
            // and shrinking.
            m_slideOut = true;
            dismiss(kClosed);
            Stats::onEvent("Revive_close_click");
        });
    }
    if (zorvan::FlatButton* coin = button(m_content, "btn_coin")) {
        coin->setCallBack([this] {
            // dismiss would ignore a second outcome, but the coins would already be spent; this
            // check stops the payment itself.
            if (m_resultReported)
                return;
            if (CoinManager::shared()->use(VirtualItemType::Coins, m_price))
                dismiss(kRevived);
            else
                (void)zorvan::show<ShopDialog>();  // the offer stays open behind the shop
            Stats::onEvent("Revive_coin_click");
        });
    }
    if (zorvan::FlatButton* video = button(m_content, "btn_ad")) {
        video->setCallBack([] { AdManager::shared()->showRewarded(AdManager::kRevivePlacement); });
        scheduleOnce(
            [video](float) {
                video->runBeatAnim(3.0f, -1);
                video->runFlashAnim("common/flash_light.png", 3.0f, -1);
            },
            0.4f, "start_anim");
    }
    if (engine::Node* holder = zorvan::findChildById(m_content, "bg_shape"))
        addPreviews(holder);
    Stats::onEvent("Ad_revive_show");
}

void ContinueDialog::addPreviews(engine::Node* holder) {
    const engine::Size size = holder->getContentSize();
    const engine::Vec2 center(size.width / 2.0f, size.height / 2.0f);
    std::vector<const Shape*> pieces;
    // Keeps a null for an empty slot, so the index still names the slot when the singles are
    // coloured below.
    for (int slot = 0; slot < Drawer::kSlotCount; ++slot)
        pieces.push_back(m_drawer ? m_drawer->getShapeByIndex(slot) : nullptr);

    std::vector<const Shape*> shown;
    for (const Shape* piece : pieces) {
        if (piece)
            shown.push_back(piece);
    }
    const auto count = static_cast<float>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // As dealt, so a turned piece shows unturned, and without the coin rule.
        auto* preview = zorvan::make<Shape>(holder, shown[i]->getData().getRaw(), kPreviewCellSize);
        if (!preview)
            continue;
        if (shown[i]->getSpecialDecor() == BlockDecorManager::kCoinDecor)
            preview->setSpecialDecotRandom(BlockDecorManager::kCoinDecor);
        preview->setEnabled(false);
        // Centres the row on the pieces present: two stand at -87.5 and 87.5, three at -175, 0 and
        // 175.
        const float x = static_cast<float>(i) * kPreviewSpacing - (count - 1.0f) * kPreviewSpacing / 2.0f;
        preview->setPosition(center + engine::Vec2(x, kPreviewRaise));
    }

    for (int slot = 0; slot < Drawer::kSlotCount; ++slot) {
        auto* single = zorvan::make<Shape>(holder, std::string("1"), kSingleCellSize);
        if (!single)
            continue;
        const float x = static_cast<float>(slot - 1) * kPreviewSpacing;
        single->setPosition(center + engine::Vec2(x, -kSingleDrop));
        // Each single takes the special decor of the piece in the same slot, matching the way
        // Drawer::reviveGenerateShapes hands a coin back to the slot that had one. A single over
        // an empty slot stays plain.
        if (const Shape* piece = pieces[static_cast<std::size_t>(slot)])
            single->setSpecialDecotRandom(piece->getSpecialDecor());
    }
}

void ContinueDialog::showEnterAnimation(float delay) {
    zorvan::FlatButton* coin = button(m_content, "btn_coin");
    // The coin button takes no touches until the template calls "coin_show". With a delay of 0.5
    // the template gets 0.7 and 1.7 for the ad steps and 2.5 for the coin step.
    if (coin)
        coin->setTouchEnabled(false);
    stopAllActions();
    const json params = {{"delay", zorvan::to_string("%f", delay)},
                         {"bgOpacity", std::to_string(getBgOpacity())},
                         {"delay_ad1", zorvan::to_string("%f", delay + 0.2f)},
                         {"delay_ad2", zorvan::to_string("%f", delay + 1.2f)},
                         {"delay_coin", zorvan::to_string("%f", delay + 2.0f)}};
    zorvan::runActionWithXml(this, "anim/continue_dialog_enter", params, {{"coin_show", [coin] {
                                                                               if (coin)
                                                                                   coin->setTouchEnabled(true);
                                                                           }}});
}

void ContinueDialog::showExitAnimation() {
    stopAllActions();
    // With no content there is nothing to animate, so the dialog leaves at once.
    if (!m_content) {
        removeFromParent();
        return;
    }
    m_content->stopAllActions();
    if (m_slideOut) {
        const float width = engine::Director::shared()->getVisibleSize().width;
        const engine::Vec2 from = m_content->getPosition();
        m_content->runAction(engine::MoveTo::create(0.3f, engine::Vec2(from.x - width, from.y)));
        // The removal runs on the dialog and not on the content, timed to the 0.3 s slide so that
        // both finish together.
        runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::RemoveSelf::create()}));
    } else {
        m_content->runAction(engine::ScaleTo::create(0.2f, 0.0f));
        runAction(engine::Sequence::create({engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
    }
}
