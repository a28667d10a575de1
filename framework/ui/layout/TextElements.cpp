// The layout elements that show or take text: "Label", "BMFont", "RichText" and "EditBox".
#include "app/Fonts.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/RichText.h"
#include "engine/ui/EditBox.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/layout/ElementMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/ColorUtils.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/TextField.h"
#include "framework/ui/widgets/TextWidget.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace zorvan {
namespace {

using nlohmann::json;

// The colour labels are created with; `createLabel` replaces it when the element has a
// "textColor".
const engine::Color4B kWhite(255, 255, 255, 255);

// The attributes are tried in order of precedence: "font", "system", "bold", "light", then the
// regular face. An element with both "bold" and "light" is therefore bold, and with "font" the
// other three are not read.
engine::Label* makeLabelByFont(const json& element, const std::string& text, float size) {
    if (hasAttribute(element, "font"))
        return makeTTF(nullptr, text, getString(element, "font"), size, kWhite);
    const bool bold = getBool(element, "bold", false);
    if (getBool(element, "system", false))  // "light" has no system face
        return bold ? makeBoldSystemLabel(nullptr, text, size, kWhite) : makeSystemLabel(nullptr, text, size, kWhite);
    if (bold)
        return makeBoldLabel(nullptr, text, size, kWhite);
    if (getBool(element, "light", false))
        return makeLightLabel(nullptr, text, size, kWhite);
    return makeLabel(nullptr, text, size, kWhite);
}

/// Shrinks (or, with a height too, fits) the label to the box of "width" and "height". An empty text
/// measures 0 and keeps scale 1, instead of the infinite scale the quotient would give.
void applyLabelBox(engine::Label* label, const json& element) {
    if (!hasAttribute(element, "width") && !hasAttribute(element, "height"))
        return;
    const float width = getFloat(element, "width", 0.0f);
    const float height = getFloat(element, "height", 0.0f);
    // "autoScale" is tested by its presence alone; its value is not read. Without it, or without a
    // width to scale to, the box only sets the label's dimensions, and a missing side is passed as
    // 0.
    if (!hasAttribute(element, "autoScale") || width == 0.0f) {
        label->setDimensions(width, height);
        return;
    }
    if (height == 0.0f) {
        // With a width alone the label only shrinks: a box of 300 and a text measuring 400 give
        // scale 0.75, while a text measuring 200 stays at 1.
        const float measured = label->getContentSize().width;
        if (measured > 0.0f && width / measured < 1.0f)
            label->setScale(width / measured);
        return;
    }
    // The text is first wrapped to the width and then measured, so the height includes the extra
    // lines. The smaller quotient wins: a 300 x 100 box and a measured 300 x 200 give min(1, 0.5)
    // = 0.5. There is no upper limit of 1 in this branch.
    label->setDimensions(width, 0.0f);
    const engine::Size measured = label->getContentSize();
    if (measured.width > 0.0f && measured.height > 0.0f)
        label->setScale(std::min(width / measured.width, height / measured.height));
}

/// A leading number, read as far as it goes ("30px" reads 30); none at all is an error.
std::optional<float> strictNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // `strtof` leaves `end` at the start when it could convert nothing, which tells "no number"
    // apart from a real 0.
    if (end == begin)
        return std::nullopt;
    return value;
}

/// A "class…" member: pieces "key:value" separated by spaces; false when a size is not a number.
bool readRichTextStyle(const std::string& text, RichTextStyle& style) {
    // "bold:true size:30" sets the font and the size. A piece that does not split into exactly two
    // parts is skipped, and so is an unknown key, without failing the style.
    for (const std::string& piece : split(text, ' ')) {
        const std::vector<std::string> pair = split(piece, ':');
        if (pair.size() != 2)
            continue;
        const std::string& key = pair[0];
        const std::string& value = pair[1];
        if (key == "bold") {
            // Any value other than "true" selects the regular default font by name.
            style.fontName = value == "true" ? defaultBoldFontName() : defaultFontName();
        } else if (key == "size" || key == "outlineSize") {
            // "size:big" gives up the whole style, and `makeRichTextElement` then makes no node at
            // all.
            const std::optional<float> number = strictNumber(value);
            if (!number)
                return false;
            (key == "size" ? style.fontSize : style.outlineSize) = *number;
        } else if (key == "color") {
            style.color = value;
        } else if (key == "outlineColor") {
            style.outlineColor = value;
        }
    }
    return true;
}

// The element's own attributes form the default style, and its "class…" attributes form the named
// ones. Both must be complete before `makeRichText` runs, since it receives them together with the
// text.
engine::Node* makeRichTextElement(NodeMaker&, const json& element) {
    const std::string text = L_STR(getString(element, "text"));
    RichTextStyle defaults;
    defaults.fontName = getFontName(element);
    defaults.fontSize = getFloat(element, "fontSize", 0.0f);
    defaults.color = getString(element, "textColor");
    defaults.outlineSize = getFloat(element, "outlineSize", 0.0f);
    defaults.outlineColor = getString(element, "outlineColor");

    std::map<std::string, RichTextStyle> styles;
    // Iterator keys exist only for JSON objects; `key()` throws on the iterator of an array.
    if (element.is_object()) {
        for (auto it = element.begin(); it != element.end(); ++it) {
            if (!hasPrefix(it.key(), "class"))
                continue;
            RichTextStyle style;
            if (!readRichTextStyle(getString(element, it.key()), style))
                return nullptr;
            // The five letters of "class" are cut off, so the attribute "classTitle" defines the
            // style "Title".
            styles[it.key().substr(5)] = style;
        }
    }

    engine::RichText* richText = makeRichText(nullptr, text, defaults, styles);
    if (!richText)
        return nullptr;
    // The text has to be formatted before its width can be read. It is only ever shrunk: 500 wide
    // with a "maxWidth" of 400 gives scale 0.8.
    const float maxWidth = getFloat(element, "maxWidth", 0.0f);
    if (maxWidth > 0.0f) {
        richText->setIgnoreContentAdaptWithSize(true);
        richText->formatText();
        const float width = richText->getContentSize().width;
        if (width > maxWidth)
            richText->setScale(maxWidth / width);
    }
    // The default style's font decides which spacing applies, not the fonts of the named styles.
    // With a font that is not ".ttf", "lineSpacingTTF" is passed over and "lineSpacing" is used if
    // present.
    if (hasAttribute(element, "lineSpacingTTF") && hasSuffix(defaults.fontName, ".ttf"))
        richText->setVerticalSpace(getFloat(element, "lineSpacingTTF", 0.0f));
    else if (hasAttribute(element, "lineSpacing"))
        richText->setVerticalSpace(getFloat(element, "lineSpacing", 0.0f));
    const float width = getFloat(element, "width", 0.0f);
    // A fixed width changes the line breaks, so the text is formatted again. The spacing is set
    // before this pass, and a scale from "maxWidth" stays in force.
    if (width > 0.0f) {
        richText->setContentSize(engine::Size(width, 0.0f));
        richText->formatText();
    }
    return richText;
}

// Built once on first use. The lookup is case-sensitive, so "numeric" is not found.
const std::map<std::string, engine::EditBox::InputMode>& inputModes() {
    using Mode = engine::EditBox::InputMode;
    static const std::map<std::string, Mode> modes = {
        {"ANY", Mode::Any},
        {"EMAIL_ADDRESS", Mode::EmailAddress},
        {"NUMERIC", Mode::Numeric},
        {"PHONE_NUMBER", Mode::PhoneNumber},
        {"URL", Mode::Url},
        {"DECIMAL", Mode::Decimal},
        {"SINGLE_LINE", Mode::SingleLine},
    };
    return modes;
}

engine::Node* makeEditBoxElement(NodeMaker&, const json& element) {
    engine::EditBox* box = engine::EditBox::create(getSize(element, "size"), engine::NineSliceSprite::create());
    if (!box)
        return nullptr;
    // An absent mode keeps the box's own; a present one must be one of the seven names.
    if (hasAttribute(element, "inputMode")) {
        auto mode = inputModes().find(getString(element, "inputMode"));
        // An unknown mode drops the whole edit box instead of falling back to a default.
        if (mode == inputModes().end())
            return nullptr;
        box->setInputMode(mode->second);
    }
    // From here on an attribute is applied only when it is present, so the fallback values of the
    // readers do not overwrite the box's own settings.
    if (hasAttribute(element, "placeHolderText"))
        box->setPlaceHolder(L_STR(getString(element, "placeHolderText")));
    if (hasAttribute(element, "textSize"))
        box->setFontSize(getInt(element, "textSize", 0));
    if (hasAttribute(element, "placeHolderTextSize"))
        box->setPlaceholderFontSize(getInt(element, "placeHolderTextSize", 0));
    if (hasAttribute(element, "textColor"))
        box->setFontColor(getColor(element, "textColor"));
    if (hasAttribute(element, "placeHolderTextColor"))
        box->setPlaceholderFontColor(getColor(element, "placeHolderTextColor"));
    if (hasAttribute(element, "maxLength"))
        box->setMaxLength(getInt(element, "maxLength", 0));
    // Set in every case, and the same face serves the typed text and the placeholder.
    const std::string font = getFontName(element);
    box->setFontName(font);
    box->setPlaceholderFontName(font);
    return box;
}

}  // namespace

std::string getFontName(const json& element) {
    std::string font = getString(element, "font");
    if (!font.empty())
        return font;
    return getBool(element, "bold", false) ? defaultBoldFontName() : defaultFontName();
}

// Creates the label in its face and size, fits it to its box, and then adds spacing, colour,
// shadow, alignment and outline, each only when the element asks for it.
engine::Label* createLabel(const json& element) {
    const std::string text = L_STR(getString(element, "text"));
    const float size = hasAttribute(element, "textSize") ? getFloat(element, "textSize", 24.0f) : 24.0f;
    engine::Label* label = makeLabelByFont(element, text, size);
    if (!label)
        return nullptr;
    // The label is measured here, before line spacing, shadow and outline are applied, so the
    // scale does not take them into account.
    applyLabelBox(label, element);
    // The label's real type decides, so "lineSpacingTTF" is ignored for a label that is not TTF
    // and "lineSpacing" gets its turn.
    if (hasAttribute(element, "lineSpacingTTF") && label->getLabelType() == engine::LabelType::Ttf)
        label->setLineSpacing(getFloat(element, "lineSpacingTTF", 0.0f));
    else if (hasAttribute(element, "lineSpacing"))
        label->setLineSpacing(getFloat(element, "lineSpacing", 0.0f));
    if (hasAttribute(element, "textColor"))
        label->setTextColor(getColor(element, "textColor"));
    if (hasAttribute(element, "shadowColor")) {
        engine::Size offset = getSize(element, "shadowOffset");
        // (0, 0) stands for "not given" and becomes a shadow 2 units below the text, so a shadow
        // exactly behind the text cannot be requested.
        if (offset.width == 0.0f && offset.height == 0.0f)
            offset = engine::Size(0.0f, -2.0f);
        label->enableShadow(getColor(element, "shadowColor"), offset, 0);
    }
    // Any other value, or none, keeps the alignment the label was created with.
    const std::string align = getString(element, "textAlign");
    if (align == "left")
        label->setHorizontalAlignment(engine::TextHAlignment::Left);
    else if (align == "center")
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
    else if (align == "right")
        label->setHorizontalAlignment(engine::TextHAlignment::Right);
    // "outlineColor" switches the outline on; "outlineSize" alone does nothing, and without it the
    // outline is 1 wide.
    if (hasAttribute(element, "outlineColor"))
        label->enableOutline(getColor(element, "outlineColor"), getInt(element, "outlineSize", 1));
    return label;
}

// "font" goes to the factory as written; unlike `getFontName`, there is no default to fall back
// on.
engine::Label* createBMFontLabel(const json& element) {
    return makeBMFontLabel(nullptr, L_STR(getString(element, "text")), getString(element, "font"));
}

// The lambdas adapt functions that take only the element to the `ElementMaker` signature and turn
// the label pointer into a node pointer.
void addTextElementMakers(ElementMakerTable& table) {
    table["Label"] = [](NodeMaker&, const json& element) -> engine::Node* { return createLabel(element); };
    table["BMFont"] = [](NodeMaker&, const json& element) -> engine::Node* { return createBMFontLabel(element); };
    table["RichText"] = makeRichTextElement;
    table["EditBox"] = makeEditBoxElement;
    table["Input"] = [](NodeMaker&, const json& element) -> engine::Node* {
        return make<TextField>(nullptr, getSize(element, "size"), 28.0f);
    };
    // Nothing is read from the element at this point; `makeNode` applies its general attributes
    // afterwards.
    table["TextWidget"] = [](NodeMaker&, const json&) -> engine::Node* { return make<TextWidget>(nullptr); };
}

}  // namespace zorvan
