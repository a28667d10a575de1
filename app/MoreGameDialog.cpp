/*
 * Shows the cross-promotion list and ties its art to the dialog's time on the stage: makeContent
 * loads the sprite sheet, and onExit drops it again.
 */
#include "app/MoreGameDialog.h"

#include "app/MoreGameButtons.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <string>

void MoreGameDialog::makeContent() {
    setBgOpacity(205);
    (void)engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kSheet);
    // The sheet is loaded before this so that the layout can find its images by frame name.
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close"))
        close->setCallBack([this] { dismiss(); });
    wireMoreGameButtons(m_content, kCampaign);
    // Replaces whatever icon the layout gave the first product, so a change in the XML alone has
    // no effect.
    if (auto* first = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_product_0"))
        first->setIcon(kFirstIcon, "");
    if (auto* list = zorvan::findChildById<engine::ScrollView>(m_content, "list_view")) {
        list->setScrollBarEnabled(true);
        list->setScrollBarColor({105, 63, 180});
        list->setScrollBarOpacity(255);
    }
    // Reached only when the layout was built, so a failed dialog is not counted as shown.
    Stats::onEvent("More_game_show");
}

void MoreGameDialog::onExit() {
    DialogBase::onExit();
    // Frames and texture sit in separate caches, so both have to be cleared.
    engine::SpriteFrameCache::shared()->removeSpriteFramesFromFile(kSheet);
    engine::TextureCache::shared()->removeTextureForKey(kSheetTexture);
}
