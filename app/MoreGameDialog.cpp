#include "app/MoreGameDialog.h"

#include "app/MoreGameProducts.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <string>

void MoreGameDialog::makeContent() {
    setBgOpacity(205);
    (void)engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kSheet);
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close"))
        close->setCallBack([this] { dismiss(); });
    for (int kind = 0; kind < kProductButtons; ++kind) {
        auto* button = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_product_" + std::to_string(kind));
        if (!button)
            continue;
        const auto product = static_cast<kMoreGameProductType>(kind);
        button->setCallBack([product] {
            if (const Product* row = findMoreGameProduct(product))
                Stats::onEvent("More_game_click_" + row->word);
            fenwa::openLink(getMoreGameProductUrl(product, kCampaign));
        });
        if (kind == 0)
            button->setIcon(kFirstIcon, "");
    }
    if (auto* list = zorvan::findChildById<engine::ScrollView>(m_content, "list_view")) {
        list->setScrollBarEnabled(true);
        list->setScrollBarColor({105, 63, 180});
        list->setScrollBarOpacity(255);
    }
    Stats::onEvent("More_game_show");
}

void MoreGameDialog::onExit() {
    DialogBase::onExit();
    engine::SpriteFrameCache::shared()->removeSpriteFramesFromFile(kSheet);
    engine::TextureCache::shared()->removeTextureForKey(kSheetTexture);
}
