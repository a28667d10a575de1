// The "Button" element: a flat button with the attributes of the layout applied in a fixed order.
#include "app/Fonts.h"
#include "engine/render/Sprite.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/layout/ElementMakers.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/ColorUtils.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace zorvan {
namespace {

using nlohmann::json;

/// A decimal truncated toward zero into the int range (a text such as "nan" reads as 0).
int truncated(float value) {
    // Must come first: NaN fails both range tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    // As a float the largest int rounds up to 2147483648, which no longer fits, so equality has to
    // be caught as well. Values inside the range lose their fraction: 2.9 gives 2 and -2.9 gives
    // -2.
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Drops the alpha, so a transparency written in the layout has no effect where this is used.
engine::Color3B tint(const engine::Color4B& color) {
    return {color.r, color.g, color.b};
}

}  // namespace

// Most setters run only when their attribute is present, so an absent attribute leaves the
// button's own default alone instead of overwriting it with a fallback value.
void NodeMaker::setFlatButtonProps(FlatButton* button, const json& element) {
    // The font is chosen before the text is set, the label's colours and effects come after the label
    // exists, and the background colour after the picture background, which it replaces.
    const std::string icon = getString(element, "icon");
    if (!icon.empty()) {
        button->setIcon(getLocalizedImage(icon), std::string());
        // Flipped only when a right-to-left language is active and the layout asks for it. The
        // icon is fetched again and tested because setting one does not guarantee that a sprite
        // exists.
        if (isRtlLang() && getBool(element, "iconFlipRTL", false) && button->getIcon())
            button->getIcon()->setFlippedX(true);
    }
    if (hasAttribute(element, "iconColor"))
        button->setIconColor(getColor(element, "iconColor"));
    if (hasAttribute(element, "clickIconColor"))
        button->setClickIconColor(getColor(element, "clickIconColor"));
    if (hasAttribute(element, "enableRTL"))
        button->setFollowRTL(getBool(element, "enableRTL", false));

    // "ttf" and "system" are reserved words here; any other text is passed on as a font name. The
    // size given in all three cases is 0, because the real one follows with the text below.
    if (hasAttribute(element, "font")) {
        const std::string font = getString(element, "font");
        if (font == "ttf")
            button->setFont(defaultTTFFontName(), 0.0f);
        else if (font == "system")
            button->setSystemFont(0.0f);
        else
            button->setFont(font, 0.0f);
    }
    // Read as a whole number. With a text the size travels in the same call, as 0 when "textSize"
    // is missing; without a text the size is set only if the attribute is there.
    const float textSize = static_cast<float>(getInt(element, "textSize", 0));
    if (hasAttribute(element, "text"))
        button->setText(L_STR(getString(element, "text")), textSize);
    else if (hasAttribute(element, "textSize"))
        button->setFontSize(textSize);

    if (hasAttribute(element, "textColor"))
        button->setTextColor(getColor(element, "textColor"));
    if (hasAttribute(element, "clickTextColor"))
        button->setClickTextColor(getColor(element, "clickTextColor"));
    if (hasAttribute(element, "clickInnerOffset"))
        button->setClickInnerOffset(getVec2(element, "clickInnerOffset"));
    // Only this exact word makes the call; a missing or different value keeps the button's
    // alignment.
    if (getString(element, "textAlign") == "horizontal")
        button->setTextAlign(FlatButton::kTextAlign::Horizontal);
    if (hasAttribute(element, "textMargin"))
        button->setTextMargin(getFloat(element, "textMargin", 0.0f));

    if (hasAttribute(element, "outlineColor")) {
        // An "outlineSize" of 2.7 gives a width of 2, while a missing one passes -1, which keeps
        // "not given" distinct from a written 0.
        const int width = hasAttribute(element, "outlineSize") ? truncated(getFloat(element, "outlineSize", 0.0f)) : -1;
        button->enableOutline(getColor(element, "outlineColor"), width);
    }
    if (hasAttribute(element, "clickTextOutlineColor"))
        button->setClickTextOutlineColor(getColor(element, "clickTextOutlineColor"));
    if (hasAttribute(element, "shadowColor")) {
        // A zero offset is replaced by (0, -2), even when the layout spells out the zero; a shadow
        // exactly behind the text cannot be asked for here. An offset with one non-zero part is
        // kept.
        engine::Size offset = getSize(element, "shadowOffset");
        if (offset.width == 0.0f && offset.height == 0.0f)
            offset = engine::Size(0.0f, -2.0f);
        button->enableShadow(getColor(element, "shadowColor"), offset);
    }
    // Bold wins when both are set; "light" is then not even read.
    if (getBool(element, "bold", false))
        button->enableBold();
    else if (getBool(element, "light", false))
        button->enableLight();

    if (getBool(element, "underline", false))
        button->enableUnderline();
    if (hasAttribute(element, "underlineOffset"))
        button->setUnderlineOffsetY(getFloat(element, "underlineOffset", 0.0f));
    // Sets the same value as "underlineOffset" and runs after it, so this one wins when both are
    // present.
    if (hasAttribute(element, "underlineOffsetY"))
        button->setUnderlineOffsetY(getFloat(element, "underlineOffsetY", 0.0f));
    if (hasAttribute(element, "underlineOffsetX"))
        button->setUnderlineOffsetX(getFloat(element, "underlineOffsetX", 0.0f));

    if (hasAttribute(element, "iconOffset"))
        button->setIconOffset(getVec2(element, "iconOffset"));
    if (hasAttribute(element, "iconScale"))
        button->setIconScale(getFloat(element, "iconScale", 1.0f));
    if (hasAttribute(element, "textOffset"))
        button->setLabelOffset(getVec2(element, "textOffset"));

    // "bgRect" has a meaning only together with "bg"; alone it is ignored.
    const std::string background = getString(element, "bg");
    if (!background.empty())
        button->setBackground(background, getRect(element, "bgRect"));
    // A plain colour rules out the picture tint: with "bgColor" present, "bgImgColor" and
    // "bgImgClickColor" are ignored. In both branches a missing click colour falls back to the
    // normal one, so the button then keeps its colour while pressed.
    if (hasAttribute(element, "bgColor")) {
        const engine::Color4B normal = getColor(element, "bgColor");
        button->setBackgroundColor(normal,
                                   hasAttribute(element, "bgClickColor") ? getColor(element, "bgClickColor") : normal);
    } else if (hasAttribute(element, "bgImgColor")) {
        const engine::Color3B normal = tint(getColor(element, "bgImgColor"));
        button->setBackgroundImgColor(
            normal, hasAttribute(element, "bgImgClickColor") ? tint(getColor(element, "bgImgClickColor")) : normal);
    }
    // Its presence alone turns it on, whatever its text says.
    if (hasAttribute(element, "autoScale"))
        button->enableAutoScale(getFloat(element, "width", 0.0f));
}

// Registers the maker under the element's type name, replacing an entry already stored there. If
// no button can be made the maker returns null, and no attribute is read.
void addButtonElementMaker(ElementMakerTable& table) {
    table["Button"] = [](NodeMaker&, const json& element) -> engine::Node* {
        FlatButton* button = make<FlatButton>(nullptr);
        if (button)
            NodeMaker::setFlatButtonProps(button, element);
        return button;
    };
}

}  // namespace zorvan
