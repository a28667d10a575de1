/*
 * Creates labels and rich-text widgets, and changes the face and size of labels that exist
 * already. The label makers end in attach, and the language-dependent ones first go through
 * languageLabel, which picks between TTF and system font. Rich text has its named style tags
 * turned into font and outline markup before richTextFromMarkup builds the widget. The setters
 * branch on the label's type, because TTF and system-font labels keep face and size in different
 * places.
 */
#include "framework/ui/text/LabelFactory.h"

#include "app/Fonts.h"
#include "engine/render/Label.h"
#include "engine/render/RichText.h"
#include "framework/ui/documents/AttributeReaders.h"

#include <cstdio>

namespace zorvan {
namespace {

constexpr engine::Color4B kOpaqueWhite{255, 255, 255, 255};

// A label that could not be made passes through as nullptr, so the makers need no check of their
// own before this call.
engine::Label* attach(engine::Node* parent, engine::Label* label) {
    if (label && parent)
        parent->addChild(label);
    return label;
}

bool isTTFName(const std::string& font) {
    return font.size() >= 4 && hasSuffix(font, ".ttf");
}

engine::Label* systemLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                           const engine::Color4B& color) {
    engine::Label* label = engine::Label::createWithSystemFont(text, font, size);
    if (label)
        label->setTextColor(color);
    return attach(parent, label);
}

// The TTF file follows the language at the moment the label is made.
engine::Label* languageLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                             const engine::Color4B& color, const std::string& fallbackSystemFont) {
    // Both conditions must hold: a font name without ".ttf" goes to the system font even when the
    // language allows TTF.
    if (isTTFName(font) && shouldUseTTF())
        return makeTTF(parent, text, font, size, color);
    return systemLabel(parent, text, fallbackSystemFont, size, color);
}

// Takes both faces because the label's own type, not the current language, decides which one
// applies.
void switchFace(engine::Label* label, const std::string& ttfFont, const std::string& systemFont) {
    if (!label)
        return;
    switch (label->getLabelType()) {
        case engine::LabelType::Ttf: {
            // The config is copied, changed in one field and set back, so the size and the other
            // settings survive the new face.
            engine::TTFConfig config = label->getTTFConfig();
            config.fontFilePath = ttfFont;
            label->setTTFConfig(config);
            break;
        }
        case engine::LabelType::SystemFont:
            label->setSystemFontName(systemFont);
            break;
        default:
            break;
    }
}

// "%f" writes six decimals, so 24 becomes "24.000000". The largest float has 39 digits before the
// point; with sign, point and decimals that is 47 characters, which fits the buffer.
std::string formatFloat(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    return buffer;
}

constexpr const char* kLinkColor = "#437aee";

engine::RichText* richTextFromMarkup(engine::Node* parent, const std::string& markup,
                                     const engine::RichText::Defaults& defaults) {
    engine::RichText* richText = engine::RichText::createWithXML(markup, defaults);
    if (!richText)
        return nullptr;
    // With adaptation on, the widget would size itself to its text and the per-word wrapping would
    // have no width to break at. The width comes from the content size given to the widget.
    richText->setIgnoreContentAdaptWithSize(false);
    richText->setWrapMode(engine::RichText::WrapMode::PerWord);
    richText->setHorizontalAlignment(engine::RichText::HorizontalAlignment::Center);
    if (parent)
        parent->addChild(richText);
    return richText;
}

}  // namespace

engine::Label* makeSystemLabel(engine::Node* parent, const std::string& text, float size,
                               const engine::Color4B& color) {
    return systemLabel(parent, text, defaultSystemFont(), size, color);
}

engine::Label* makeBoldSystemLabel(engine::Node* parent, const std::string& text, float size,
                                   const engine::Color4B& color) {
    return systemLabel(parent, text, defaultSystemBoldFont(), size, color);
}

engine::Label* makeTTF(engine::Node* parent, const std::string& text, const std::string& fontFile, float size,
                       const engine::Color4B& color) {
    std::string font = isTTFName(fontFile) ? fontFile : "fonts/" + fontFile + ".ttf";
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    if (label && color != kOpaqueWhite)
        label->setTextColor(color);
    return attach(parent, label);
}

// Uses the TTF font in every language: unlike makeLabel, it does not ask shouldUseTTF.
engine::Label* makeTTF(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color) {
    return makeTTF(parent, text, defaultTTFFontName(), size, color);
}

engine::Label* makeBoldTTF(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color) {
    return makeTTF(parent, text, defaultBoldTTFFontName(), size, color);
}

// The font name and the system fallback passed here must be of the same weight, so that the label
// looks alike whichever of the two is used.
engine::Label* makeLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color) {
    return languageLabel(parent, text, defaultFontName(), size, color, defaultSystemFont());
}

engine::Label* makeBoldLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color) {
    return languageLabel(parent, text, defaultBoldFontName(), size, color, defaultSystemBoldFont());
}

engine::Label* makeLightLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color) {
    return languageLabel(parent, text, defaultLightFontName(), size, color, defaultSystemLightFont());
}

// The font file comes before the text in this engine call, the reverse of the system-font and TTF
// calls.
engine::Label* makeBMFontLabel(engine::Node* parent, const std::string& text, const std::string& fontFile) {
    return attach(parent, engine::Label::createWithBMFont(fontFile, text, engine::TextHAlignment::Left));
}

// False sets the regular face, not the one the label had before. Bold and light share that single
// face, so the later of setBold and setLight wins, and setBold with false also ends a light face.
void setBold(engine::Label* label, bool bold) {
    switchFace(label, bold ? defaultBoldFontName() : defaultFontName(),
               bold ? defaultSystemBoldFont() : defaultSystemFont());
}

void setLight(engine::Label* label, bool light) {
    switchFace(label, light ? defaultLightFontName() : defaultFontName(),
               light ? defaultSystemLightFont() : defaultSystemFont());
}

void setFontSize(engine::Label* label, float size) {
    if (!label)
        return;
    switch (label->getLabelType()) {
        case engine::LabelType::Ttf: {
            engine::TTFConfig config = label->getTTFConfig();
            config.fontSize = size;
            label->setTTFConfig(config);
            break;
        }
        case engine::LabelType::SystemFont:
            label->setSystemFontSize(size);
            break;
        default:
            break;
    }
}

// A null label reads as 0 too, so a 0 does not tell a missing label from one of another kind.
float getFontSize(const engine::Label* label) {
    if (!label)
        return 0.0f;
    switch (label->getLabelType()) {
        case engine::LabelType::Ttf:
            return label->getTTFConfig().fontSize;
        case engine::LabelType::SystemFont:
            return label->getSystemFontSize();
        default:
            return 0.0f;
    }
}

std::string richTextMarkup(const std::string& text, const std::map<std::string, RichTextStyle>& styles) {
    std::string markup = text;
    // Each style works on the result of the styles before it, so style names must stay clear of
    // "font" and "outline", the tags inserted here.
    for (const auto& [name, style] : styles) {
        std::string open = "<font";
        if (!style.fontName.empty())
            open += " face='" + style.fontName + "'";
        if (style.fontSize > 0)
            open += " size='" + formatFloat(style.fontSize) + "'";
        if (!style.color.empty())
            open += " color='" + style.color + "'";
        open += ">";
        std::string close;
        // The outline opens inside the font tag, so its closing tag has to come before the font's.
        // An outline size without an outline colour writes nothing.
        if (!style.outlineColor.empty()) {
            open += "<outline color='" + style.outlineColor + "'";
            if (style.outlineSize > 0)
                open += " size='" + formatFloat(style.outlineSize) + "'";
            open += ">";
            close = "</outline>";
        }
        close += "</font>";
        // Only the bare tag matches; one with attributes stays as it is. For a style with size 24
        // and colour #ff0000, the opening tag becomes a font tag with size='24.000000' and
        // color='#ff0000'.
        replaceAll(markup, "<" + name + ">", open);
        replaceAll(markup, "</" + name + ">", close);
    }
    return markup;
}

engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const std::string& fontName, float size,
                               const std::string& color) {
    engine::RichText::Defaults defaults = {{engine::RichText::kKeyFontSize, formatFloat(size)},
                                           {engine::RichText::kKeyFontFace, fontName},
                                           {engine::RichText::kKeyAnchorFontColor, kLinkColor}};
    // The text is wrapped as it stands, so it must be well-formed markup: a literal ampersand or
    // less-than sign has to be escaped by the caller.
    return richTextFromMarkup(parent, "<font color='" + color + "'>" + text + "</font>", defaults);
}

engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const RichTextStyle& style,
                               const std::map<std::string, RichTextStyle>& styles) {
    engine::RichText::Defaults defaults = {{engine::RichText::kKeyAnchorFontColor, kLinkColor}};
    // Empty fields stay out, so the widget's own defaults apply to them.
    if (style.fontSize > 0)
        defaults[engine::RichText::kKeyFontSize] = formatFloat(style.fontSize);
    if (!style.fontName.empty())
        defaults[engine::RichText::kKeyFontFace] = style.fontName;
    if (!style.color.empty())
        defaults[engine::RichText::kKeyFontColor] = style.color;
    if (style.outlineSize > 0)
        defaults[engine::RichText::kKeyOutlineSize] = formatFloat(style.outlineSize);
    if (!style.outlineColor.empty())
        defaults[engine::RichText::kKeyOutlineColor] = style.outlineColor;
    return makeRichText(parent, text, defaults, styles);
}

// The defaults are used exactly as passed. The link colour is put in by the other two overloads,
// so a caller of this one gives its own or gets the widget's.
engine::RichText* makeRichText(engine::Node* parent, const std::string& text,
                               const std::map<std::string, std::string>& defaults,
                               const std::map<std::string, RichTextStyle>& styles) {
    return richTextFromMarkup(parent, richTextMarkup(text, styles), defaults);
}

}  // namespace zorvan
