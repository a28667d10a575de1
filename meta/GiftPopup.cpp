/*
 * Filters a list of rewards, shows those that have a picture in a row and pays the whole filtered
 * list on one tap. init fills m_items before the dialog is built, because both createRewards and
 * the claim button read it. A kind without a picture therefore takes no room in the row but is
 * still credited.
 */
#include "meta/GiftPopup.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "framework/core/DocumentUtils.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

namespace {

constexpr float kGap = 80.0f;

/// The picture of a kind the popup shows; "" for a kind it credits without a picture.
const char* pictureOf(VirtualItemType type) {
    switch (type) {
        case VirtualItemType::Coins:
            return "bonus/img_coins_l.png";
        case VirtualItemType::Rotate:
            return "bonus/img_tool_l.png";
        default:
            return "";
    }
}

// A kind added here must also be one that claimRewards pays; without an entry in pictureOf it is
// credited unseen.
bool isKnownKind(VirtualItemType type) {
    return type == VirtualItemType::Coins || type == VirtualItemType::Rotate || type == VirtualItemType::SpinCoin;
}

}  // namespace

bool GiftPopup::init(const std::vector<RewardItem>& items) {
    // Bonus-link counts come from the server: only what can really be paid is shown and claimed.
    m_items.clear();
    for (const RewardItem& item : items) {
        // For example, 50 coins and 0 rotators leave only the coins.
        if (item.count > 0 && isKnownKind(item.type)) {
            m_items.push_back(item);
        } else {
            engine::log("[GiftPopup] left out a reward of kind %d and count %d", static_cast<int>(item.type),
                        item.count);
        }
    }
    return DialogBase::init(0.0f);
}

void GiftPopup::makeContent() {
    m_bgOpacity = 205;
    setKeepDuringTransition();
    m_content = zorvan::makeNodeWithXml(nullptr, "layout/common/gift_popup.xml", nullptr);
    if (!m_content)
        return;
    if (auto* claim = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_claim")) {
        claim->setCallBack([this] {
            // A further tap while the popup is closing would otherwise pay the rewards a second
            // time.
            if (isDismissed())
                return;
            CoinManager::shared()->claimRewards(m_items);
            dismiss();
        });
    }
    createRewards();
}

// Lays the pictures out from left to right, with x as the left edge of the next one. Widths of 200
// and 160 put the centres at 100 and 360 and end with x at 520. A reward without a picture leaves
// x as it is, so no hole appears.
void GiftPopup::createRewards() {
    m_row = engine::Node::create();
    m_row->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    m_content->addChild(m_row);
    float x = 0.0f;
    for (const RewardItem& item : m_items) {
        const std::string name = pictureOf(item.type);
        engine::Sprite* picture = name.empty() ? nullptr : zorvan::makeSprite(m_row, name);
        if (!picture)
            continue;
        const engine::Size size = picture->getContentSize();
        picture->setAnchorPoint({0.5f, 0.0f});
        picture->setPosition(x + size.width / 2.0f, 70.0f);
        // Children are placed in the picture's own space, which starts at its lower left corner
        // whatever its anchor, so half the size is the middle.
        const engine::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
        if (engine::Sprite* light = zorvan::makeSprite(nullptr, "bonus/img_bonus_light.png")) {
            // The negative order draws the light behind its picture.
            picture->addChild(light, -1);
            light->setPosition(centre);
            // Half a turn in 10 s, so a full turn takes 20 s.
            light->runAction(engine::RepeatForever::create(engine::RotateBy::create(10.0f, 180.0f)));
        }
        if (engine::Label* amount = zorvan::makeBoldLabel(picture, zorvan::to_string("+%d", item.count), 56,
                                                          engine::Color4B(255, 255, 255, 255))) {
            amount->enableOutline(engine::Color4B(0, 0, 0, 102), -4);
            amount->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            amount->setPosition(centre + engine::Vec2(0.0f, -144.0f));
        }
        if (engine::ParticleSystem* sparkles =
                engine::ParticleSystem::create("particle/bonus/bonus_coins_light.plist")) {
            sparkles->setAutoRemoveOnFinish(true);
            sparkles->setPosition(centre);
            picture->addChild(sparkles);
        }
        x += size.width + kGap;
    }
    // The width includes the gap after the last picture, and the shift of 40 makes up for half of
    // that 80. A single picture 200 wide has its centre at 100 in a row 280 wide, whose middle is
    // 140, so the shift brings the picture to the centre.
    m_row->setContentSize(engine::Size(x, 280.0f));
    zorvan::Align(m_row).centerX(40).centerY(74);
}
