/*
 * Builds the language picker and carries out a pick. makeContent adds the rows in the order of
 * getSupportedLangs(), and updateSelectBox relies on that same order to tell which row stands for
 * the current language. A row's click goes to onLanguagePicked, which switches the language first
 * and leaves the scene rebuild for last.
 */
#include "app/LanguageList.h"

#include "app/Fonts.h"
#include "app/SkinManager.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"

#include <nlohmann/json.hpp>

bool LanguageItem::init(const std::string& name) {
    if (!FlatButton::init("menu/select_box.png"))
        return false;
    // Right-to-left languages keep the row as it is: the name at the left, the box at the right.
    setFollowRTL(false);
    setContentSize(engine::Size(kWidth, kHeight));
    setIconOffset(engine::Vec2(232.0f, 0.0f));
    if (engine::Label* label = zorvan::makeBoldSystemLabel(this, name, 32.0f, engine::Color4B(255, 255, 255, 255))) {
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setHorizontalAlignment(engine::TextHAlignment::Left);
        // With the anchor at the middle of its left edge, the name starts at x = 54 and is centred
        // at y = 48; longer names grow to the right.
        label->setPosition(54.0f, kHeight / 2);
    }
    if (engine::NineSliceSprite* line =
            engine::createNineSliceFromFrameOrFile("common/line.png", engine::Rect(2, 2, 8, 2))) {
        line->setContentSize(engine::Size(520, 6));
        line->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        // Centred at x = 295, the 520-wide line runs from 35 to 555 along the bottom edge of the
        // row.
        line->setPosition(kWidth / 2, 0.0f);
        addChild(line);
    }
    return true;
}

void LanguageItem::setSelected(bool selected) {
    // Deselecting a row that was never selected creates nothing, and a row without an icon gets no
    // mark.
    if (selected && !m_chooseMark && getIcon()) {
        m_chooseMark = engine::createSpriteFromFrameOrFile("menu/select_box_choose.png");
        if (m_chooseMark) {
            // The mark is a child of the icon, so half the icon's size centres it: a 40 by 40 box
            // gives (20, 20).
            const engine::Size box = getIcon()->getContentSize();
            m_chooseMark->setPosition(box.width / 2, box.height / 2);
            getIcon()->addChild(m_chooseMark);
        }
    }
    if (m_chooseMark)
        m_chooseMark->setVisible(selected);
}

void LanguageList::makeContent() {
    setBgOpacity(205);
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close")) {
        close->setCallBack([this] {
            notifyCallback(kUnchanged);
            dismiss();
        });
    }
    m_listView = zorvan::findChildById<engine::ListView>(m_content, "list");
    if (!m_listView)
        return;
    m_listView->setScrollBarColor(engine::Color3B(255, 255, 255));
    m_listView->setScrollBarOpacity(51);
    for (int lang : zorvan::getSupportedLangs()) {
        if (auto* row = zorvan::make<LanguageItem>(m_listView, zorvan::getLangName(lang)))
            row->setCallBack([this, lang] { onLanguagePicked(lang); });
    }
    updateSelectBox();
}

void LanguageList::updateSelectBox() {
    if (!m_listView)
        return;
    const std::vector<int>& langs = zorvan::getSupportedLangs();
    const int current = zorvan::getLang();
    // Row i is taken to be language i, and the loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < langs.size() && i < m_listView->getItems().size(); ++i) {
        if (auto* row = dynamic_cast<LanguageItem*>(m_listView->getItem(i)))
            row->setSelected(langs[i] == current);
    }
}

void LanguageList::onLanguagePicked(int lang) {
    // getLang() still returns the old language here, so the check stays on the old row.
    updateSelectBox();
    if (lang == zorvan::getLang()) {
        notifyCallback(kUnchanged);
        dismiss();
        return;
    }
    // The language must change before the rebuild, because the new scene takes its texts from it.
    // The rebuild comes last since it takes this list down too.
    zorvan::setLang(lang);
    dismiss();
    notifyCallback(kChanged);
    SkinManager::reloadArtWord();
    // A transition in progress is left alone: the language is switched, the scenes are not rebuilt.
    zorvan::rebuildRunningScene();
}
