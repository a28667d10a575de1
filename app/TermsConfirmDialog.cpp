/*
 * Shows the consent text as rich text and fits the panel to its height. formatRichText first turns
 * the short tags of the localized text into rich-text tags, then makeContent lays the text out at
 * a fixed width, resizes the panel and places the children. Accepting stores the consent and
 * closes the dialog.
 */
#include "app/TermsConfirmDialog.h"

#include "app/Fonts.h"
#include "engine/render/RichText.h"
#include "framework/core/DocumentUtils.h"
#include "framework/core/ServiceAddresses.h"
#include "framework/core/StringUtils.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

namespace {

std::string linkOpener(const std::string& address) {
    // Formatted by hand: the printf form of the helpers cuts long texts, and an address has no limit here.
    return "<u><a href='" + address + "'>";
}

}  // namespace

std::string formatRichText(std::string text) {
    // Opening and closing tags are replaced separately, so the text must hold them in pairs.
    // "<A1>Terms</A1>" becomes an underlined link around "Terms", with the nesting closed in
    // reverse order.
    zorvan::replaceAll(text, "<B>", "<font color='#1A7BFF'>");
    zorvan::replaceAll(text, "</B>", "</font>");
    zorvan::replaceAll(text, "<A1>", linkOpener(zorvan::kTermsUrl));
    zorvan::replaceAll(text, "</A1>", "</a></u>");
    zorvan::replaceAll(text, "<A2>", linkOpener(zorvan::kPrivacyUrl));
    zorvan::replaceAll(text, "</A2>", "</a></u>");
    return text;
}

void TermsConfirmDialog::makeContent() {
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    auto* confirm = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_confirm");
    if (confirm) {
        confirm->setCallBack([this] {
            Stats::onEvent("Privacy_terms_dialog_accept");
            Settings::set(Settings::kAcceptPrivacy, true);
            dismiss();
        });
    }
    const std::map<std::string, std::string> properties = {
        {engine::RichText::kKeyFontSize, "33"},
        {engine::RichText::kKeyFontFace, defaultFontName()},
        {engine::RichText::kKeyFontColor, "#333333"},
        {engine::RichText::kKeyAnchorTextLine, "underline"},
        {engine::RichText::kKeyAnchorUnderlineColor, "#1A7BFF"},
    };
    m_richText =
        zorvan::makeRichText(m_content, formatRichText(zorvan::L_STR("TERMS_CONFIRM_CONTENT")), properties, {});
    if (m_richText) {
        m_richText->setHorizontalAlignment(engine::RichText::HorizontalAlignment::Left);
        // The text must keep the given width and wrap at it; the height starts at 0 and is known
        // only after formatText. The panel is sized from that result, so a text 400 high makes it
        // 628.
        m_richText->setIgnoreContentAdaptWithSize(false);
        m_richText->setContentSize(engine::Size(kTextWidth, 0.0f));
        m_richText->formatText();
        m_content->setContentSize(
            engine::Size(m_content->getContentSize().width, m_richText->getContentSize().height + kExtraHeight));
        zorvan::Align(m_richText).centerX(0.0f).topMargin(kTextTop);
    }
    // Placed after the resize, because the bottom margin depends on the panel's final height.
    // Without a rich text the panel keeps the layout's height.
    if (confirm) {
        zorvan::Align(confirm).rightMargin(12.0f).bottomMargin(20.0f);
    }
    Stats::onEvent("Privacy_terms_dialog_show");
}
