/*
 * Builds the about page from a layout, wires its buttons to the platform bridge and slides it in
 * and out. makeContent fits the layout to the safe area and stops early when the layout gives no
 * node, so the animations test m_content too. Content and dialog node are animated separately: the
 * content moves while the dialog fades, and the exit fade ends by removing the dialog. The sprite
 * sheet loaded in makeContent is released in onExit.
 */
#include "app/AboutDialog.h"

#include "app/MoreGameButtons.h"
#include "app/SettingRows.h"
#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"
#include "framework/core/DocumentUtils.h"
#include "framework/core/ServiceAddresses.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ScreenUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

/// Six decimals, as the layouts' parameters are written ("116.000000").
std::string decimal(float value) {
    // The longest finite float takes 47 characters here (sign, 39 digits, point, six decimals), so
    // 64 bytes hold it with its terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

}  // namespace

void AboutDialog::makeContent() {
    setName(kName);
    (void)engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kSheet);
    const float safeTop = zorvan::getSafeAreaRect().getMaxY();
    const float visibleHeight = engine::Director::shared()->getVisibleSize().height;
    // The two heights add up to the visible height. With a visible height of 1280 and a safe top
    // of 1240, the title gets 156 (the 40 above the safe area plus 116) and the list 1124.
    const nlohmann::json params = {{"title_height", decimal(visibleHeight - safeTop + 116.0f)},
                                   {"list_height", decimal(safeTop - 116.0f)}};
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, params);
    if (!m_content)
        return;
    onButtonClick(m_content, "btn_back", [this] { dismiss(); });
    onButtonClick(m_content, "btn_update", [] {
        Stats::onEvent("About_update_click");
        fenwa::openMarket();
    });
    wireMoreGameButtons(m_content, kCampaign);
    onButtonClick(m_content, "btn_policy", [] { fenwa::openLink(zorvan::kPrivacyUrl); });
    onButtonClick(m_content, "btn_terms", [] { fenwa::openLink(zorvan::kTermsUrl); });
    onButtonClick(m_content, "btn_gdpr", [] {
        fenwa::showGdprDialog(true);
        Stats::onEvent("GDPR_personalized_settings_dialog_show");
    });
    onButtonClick(m_content, "btn_delete_data", [] { openDeleteData(false); });
    if (auto* version = zorvan::findChildById<engine::Label>(m_content, "info_version"))
        version->setString("Version " + fenwa::getVersion());
    if (auto* list = zorvan::findChildById<engine::ListView>(m_content, "list_view")) {
        list->setBounceEnabled(true);
        list->setScrollBarOpacity(102);
    }
    Stats::onEvent("Recommend_setting_show");
    // Runs last because it may take "btn_gdpr" out of the list, and the wiring above looks that
    // button up by id.
    removeGdprBtnIfNeed();
}

void AboutDialog::removeGdprBtnIfNeed() {
    if (fenwa::isSubjectToGDPR())
        return;
    auto* list = zorvan::findChildById<engine::ListView>(m_content, "list_view");
    if (!list)
        return;
    if (engine::Node* gdpr = zorvan::findChildById(list, "btn_gdpr"))
        gdpr->removeFromParent();
    if (engine::Node* line = zorvan::findChildById(list, "trems_line"))
        line->removeFromParent();
    list->requestDoLayout();
}

void AboutDialog::showEnterAnimation(float delay) {
    if (m_content) {
        // The shift and the relative move back must use the same distance: a content laid out at x
        // = 0 jumps to 1000 and glides to 0 again.
        m_content->setPositionX(m_content->getPositionX() + kSlide);
        m_content->stopAllActions();
        m_content->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::EaseCubicOut::create(engine::MoveBy::create(0.5f, engine::Vec2(-kSlide, 0.0f)))}));
    }
    // Transparent at once, so nothing of the backdrop shows during the delay; the fade stops at
    // the dialog's own background opacity.
    setOpacity(0);
    stopAllActions();
    runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(0.15f, getBgOpacity())}));
}

void AboutDialog::showExitAnimation() {
    if (m_content) {
        // Ends an entry slide that is still running; otherwise both moves would act on the content
        // together.
        m_content->stopAllActions();
        m_content->runAction(engine::MoveBy::create(0.3f, engine::Vec2(kSlide, 0.0f)));
    }
    // The fade lasts as long as the slide, 0.3 s, because RemoveSelf takes the content away with
    // the dialog.
    runAction(engine::Sequence::create({engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
}

void AboutDialog::onExit() {
    DialogBase::onExit();
    // Frames and texture sit in separate caches, so both are dropped; kSheet and kSheetTexture
    // must keep naming the same sheet.
    engine::SpriteFrameCache::shared()->removeSpriteFramesFromFile(kSheet);
    engine::TextureCache::shared()->removeTextureForKey(kSheetTexture);
}
