/*
 * Lays out and restyles a button made of an icon, a label and backgrounds given as pictures or as
 * a colour. Setters store values and mostly just request a layout, which runs once when the size
 * is next read or the button is drawn. That pass settles the label scale and button size first,
 * then places the parts and records their home positions. The pressed and normal looks work from
 * those homes and the stored texts, colours and picture names, so they can be applied repeatedly.
 * Clicks with a callback also play a sound and pass through a short guard against repeats.
 */
#include "framework/ui/widgets/FlatButton.h"

#include "app/Fonts.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/widgets/WidgetPictures.h"

#include <algorithm>
#include <cfloat>

namespace zorvan {
namespace {

constexpr engine::Color4B kWhite{255, 255, 255, 255};
// Icon and label are added with this order; the backgrounds are added without one and are meant to
// lie beneath them.
constexpr int kChildZ = 1;

// Only A to Z are changed, whatever the locale, so bytes of multi-byte characters are compared
// exactly.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Names of three characters or more that end in "png" are pictures; anything else is a base name.
bool isPictureName(const std::string& name) {
    return name.size() > 2 && hasSuffix(name, "png");
}

// Taking the pointer by reference lets it be nulled here. The members do not own their nodes, so a
// pointer kept after removal could dangle.
template <class T>
void detach(T*& node) {
    if (node)
        node->removeFromParentAndCleanup(true);
    node = nullptr;
}

// The scale is passed in rather than read from the node because the icon is measured before its
// new scale has been applied to it.
engine::Size scaledSize(const engine::Node* node, float scaleX, float scaleY) {
    if (!node)
        return engine::Size::ZERO;
    const engine::Size& size = node->getContentSize();
    return {size.width * scaleX, size.height * scaleY};
}

}  // namespace

const engine::Rect FlatButton::DEFAULT_BG_INSET{20.0f, 40.0f, 8.0f, 8.0f};

bool containIgnoreCase(const std::string& text, const std::string& part) {
    // An empty part counts as contained in every text.
    if (part.empty())
        return true;
    if (part.size() > text.size())
        return false;
    const auto equal = [](char a, char b) { return lowerAscii(a) == lowerAscii(b); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), equal) != text.end();
}

FlatButton::~FlatButton() = default;

bool FlatButton::init() {
    return init(std::string());
}

bool FlatButton::init(const std::string& iconName) {
    if (!engine::Widget::init())
        return false;
    if (!iconName.empty())
        setIcon(iconName, std::string());
    // With cascading on, the fade used as press feedback reaches the icon and label and not just
    // the button node.
    setCascadeOpacityEnabled(true);
    setTouchEnabled(true);
    return true;
}

// --- Icon -------------------------------------------------------------------------------------------

void FlatButton::setIcon(const std::string& name, const std::string& pressedName) {
    detach(m_icon);
    // An explicit pressed name means both names are taken as they stand. Otherwise "play.png" is
    // used alone with no pressed picture, while "play" becomes "play_nor.png" and
    // "play_click.png". Leaving the pressed name empty matters later, since it is one of the
    // conditions for fading on click.
    if (!pressedName.empty()) {
        m_iconName = name;
        m_pressedIconName = pressedName;
    } else if (isPictureName(name)) {
        m_iconName = name;
        m_pressedIconName.clear();
    } else {
        m_iconName = name + "_nor.png";
        m_pressedIconName = name + "_click.png";
    }
    // A selected button must show its pressed picture straight away, because selecting it again is
    // ignored as no change.
    const std::string& shown = (m_selected && !m_pressedIconName.empty()) ? m_pressedIconName : m_iconName;
    m_icon = makeFrameOrFileSprite(shown);
    if (m_icon) {
        addChild(m_icon, kChildZ);
        if (m_customIconColors)
            applyIconColor(m_selected ? m_pressedIconColor : m_iconColor);
    }
    requestLayout();
}

void FlatButton::setClickIcon(const std::string& pressedName) {
    m_pressedIconName = pressedName;
}

// Colours the present icon but does not switch on recolouring. Until setClickIconColor does that,
// new icons and changes of look leave the icon's colour alone.
void FlatButton::setIconColor(const engine::Color4B& color) {
    m_iconColor = color;
    applyIconColor(color);
}

void FlatButton::setClickIconColor(const engine::Color4B& color) {
    m_pressedIconColor = color;
    m_customIconColors = true;
}

void FlatButton::tintIcon(const engine::Color4B& color) {
    applyIconColor(color);
}

void FlatButton::applyIconColor(const engine::Color4B& color) {
    if (!m_icon)
        return;
    // The colour type used for tinting has no alpha, so alpha is applied separately as opacity.
    m_icon->setColor(engine::Color3B(color.r, color.g, color.b));
    m_icon->setOpacity(color.a);
}

void FlatButton::setIconScale(float scale) {
    m_iconScale = scale;
    requestLayout();
}

void FlatButton::setIconOffset(const engine::Vec2& offset) {
    m_iconOffset = offset;
    requestLayout();
}

void FlatButton::setLabelOffset(const engine::Vec2& offset) {
    m_labelOffset = offset;
    requestLayout();
}

void FlatButton::setClickInnerOffset(const engine::Vec2& offset) {
    m_pressedInnerOffset = offset;
    requestLayout();
}

void FlatButton::showIconPicture(const std::string& name) {
    showFrameOrFile(m_icon, name);
}

// --- Text -------------------------------------------------------------------------------------------

void FlatButton::replaceLabel(engine::Label* label) {
    // Settings made directly on the old label, such as its outline or shadow, are not carried
    // over. The stored text colour returns when a look is next applied.
    detach(m_label);
    m_label = label;
    if (m_label)
        addChild(m_label, kChildZ);
    requestLayout();
}

// Returns the label after giving it the text, creating it if needed; callers check the result
// because creation may fail. A font size of 0 means keep the current one, which is how the colour
// and outline setters call it.
engine::Label* FlatButton::ensureLabel(const std::string& text, float fontSize) {
    if (!m_label) {
        replaceLabel(makeLabel(nullptr, text, fontSize, kWhite));
    } else if (m_label->getLabelType() != engine::LabelType::Ttf) {
        m_label->setString(text);
        if (fontSize > 0.0f)
            m_label->setSystemFontSize(fontSize);
    } else if (containIgnoreCase(m_label->getTTFConfig().fontFilePath, "nunito") && !isDisplayableByNunito(text)) {
        // The rounded face lacks the text's characters: the default face of the language takes over.
        const float size = fontSize == 0.0f ? m_label->getTTFConfig().fontSize : fontSize;
        // The font cannot be kept, so the label is rebuilt, with the old size read beforehand: a
        // label of size 28 asked for size 0 comes back at 28.
        replaceLabel(makeLabel(nullptr, text, size, kWhite));
    } else {
        m_label->setString(text);
        if (fontSize > 0.0f)
            zorvan::setFontSize(m_label, fontSize);
    }
    requestLayout();
    return m_label;
}

void FlatButton::setText(const std::string& text, float fontSize) {
    ensureLabel(text, fontSize);
    // Both looks rewrite the label from this member, so a text put only on the label would be lost
    // at the next press or release.
    m_text = text;
}

void FlatButton::setClickText(const std::string& text) {
    m_pressedText = text;
}

void FlatButton::setFontSize(float size) {
    if (!m_label) {
        // An empty label is created so that there is something to hold the size until the text
        // arrives.
        replaceLabel(makeLabel(nullptr, std::string(), size, kWhite));
    } else {
        zorvan::setFontSize(m_label, size);
    }
    requestLayout();
}

void FlatButton::setFont(const std::string& fontFile, float size) {
    if (containIgnoreCase(fontFile, "nunito") && !isDisplayableByNunito(m_text)) {
        replaceLabel(makeLabel(nullptr, m_text, size, kWhite));
    } else {
        replaceLabel(makeTTF(nullptr, m_text, fontFile, size, kWhite));
    }
}

void FlatButton::setSystemFont(float size) {
    replaceLabel(makeSystemLabel(nullptr, m_text, size, kWhite));
}

void FlatButton::setTextColor(const engine::Color4B& color) {
    // The text colour may be set before any text, in which case ensureLabel creates an empty label
    // to carry it.
    if (engine::Label* label = ensureLabel(m_text, 0.0f))
        label->setTextColor(color);
    m_textColor = color;
    // The pressed colour is overwritten too, so a different one has to be set after this call.
    m_pressedTextColor = color;
}

void FlatButton::setClickTextColor(const engine::Color4B& color) {
    m_pressedTextColor = color;
}

void FlatButton::enableOutline(const engine::Color4B& color, int width) {
    if (engine::Label* label = ensureLabel(m_text, 0.0f))
        label->enableOutline(color, width);
    m_outlineColor = color;
    // As with the text colour, the pressed outline follows the normal one until
    // setClickTextOutlineColor is called afterwards.
    m_pressedOutlineColor = color;
    m_outlineWidth = width;
}

void FlatButton::setClickTextOutlineColor(const engine::Color4B& color) {
    m_pressedOutlineColor = color;
}

void FlatButton::enableShadow(const engine::Color4B& color, const engine::Size& offset) {
    if (engine::Label* label = ensureLabel(m_text, 0.0f))
        label->enableShadow(color, offset, 0);
}

void FlatButton::enableBold() {
    setBold(ensureLabel(m_text, 0.0f), true);
}

void FlatButton::enableLight() {
    setLight(ensureLabel(m_text, 0.0f), true);
}

void FlatButton::setTextAlign(kTextAlign align) {
    if (align == m_textAlign)
        return;
    m_textAlign = align;
    requestLayout();
}

void FlatButton::setTextMargin(float margin) {
    m_textMargin = margin;
    requestLayout();
}

void FlatButton::enableAutoScale(float width) {
    m_autoScaleWidth = width;
    m_autoScale = true;
    requestLayout();
}

// --- Backgrounds ------------------------------------------------------------------------------------

void FlatButton::setPadding(const Padding& padding) {
    m_padding = padding;
    requestLayout();
}

void FlatButton::setBackground(const std::string& name, const engine::Rect& capInsets) {
    if (m_normalBackground)
        m_backgroundName.clear();
    if (m_pressedBackground)
        m_pressedBackgroundName.clear();
    detach(m_normalBackground);
    detach(m_pressedBackground);
    detach(m_disabledBackground);
    // A name such as "box.png" gives a normal background only. "box" is expanded to "box_nor.png",
    // "box_click.png" and "box_disable.png", and a picture that yields no sprite is skipped below.
    if (isPictureName(name)) {
        m_normalBackground = makeFrameOrFileNineSlice(name, capInsets);
        m_backgroundName = name;
    } else {
        m_normalBackground = makeFrameOrFileNineSlice(name + "_nor.png", capInsets);
        m_pressedBackground = makeFrameOrFileNineSlice(name + "_click.png", capInsets);
        m_disabledBackground = makeFrameOrFileNineSlice(name + "_disable.png", capInsets);
        m_backgroundName = name + "_nor.png";
        m_pressedBackgroundName = name + "_click.png";
    }
    for (engine::NineSliceSprite* background : {m_normalBackground, m_pressedBackground, m_disabledBackground}) {
        if (background)
            addChild(background);
    }
    if (m_pressedBackground)
        m_pressedBackground->setVisible(false);
    if (m_disabledBackground)
        m_disabledBackground->setVisible(false);
    // A picture replaces a colour background, just as setBackgroundColor removes the normal and
    // pressed pictures.
    detach(m_colorBackground);
    requestLayout();
}

void FlatButton::setClickBackground(const std::string& name, const engine::Rect& capInsets) {
    m_pressedBackgroundName = name;
    detach(m_pressedBackground);
    m_pressedBackground = makeFrameOrFileNineSlice(name, capInsets);
    if (m_pressedBackground) {
        // Hidden until the pressed look shows it. Its mere presence also turns off the fade on
        // click.
        m_pressedBackground->setVisible(false);
        addChild(m_pressedBackground);
    }
}

void FlatButton::setBackgroundColor(const engine::Color4B& normal, const engine::Color4B& pressed) {
    detach(m_normalBackground);
    detach(m_pressedBackground);
    m_backgroundName.clear();
    m_pressedBackgroundName.clear();
    m_backgroundColor = normal;
    m_pressedBackgroundColor = pressed;
    // An existing layer is recoloured rather than replaced, so repeated calls do not stack layers.
    if (m_colorBackground) {
        applyBackgroundColor(normal);
    } else {
        m_colorBackground = engine::LayerColor::create(normal);
        addChild(m_colorBackground);
    }
    requestLayout();
}

void FlatButton::applyBackgroundColor(const engine::Color4B& color) {
    if (!m_colorBackground)
        return;
    m_colorBackground->setColor(engine::Color3B(color.r, color.g, color.b));
    m_colorBackground->setOpacity(color.a);
}

void FlatButton::setBackgroundImgColor(const engine::Color3B& normal, const engine::Color3B& pressed) {
    if (m_normalBackground)
        m_normalBackground->setColor(normal);
    if (m_pressedBackground)
        m_pressedBackground->setColor(pressed);
}

// Only the pictures go; a colour background stays in place.
void FlatButton::removeBackground() {
    detach(m_normalBackground);
    detach(m_pressedBackground);
    detach(m_disabledBackground);
    m_backgroundName.clear();
    m_pressedBackgroundName.clear();
}

// --- State and clicks -------------------------------------------------------------------------------

void FlatButton::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    // The flag has to change before the look is applied: applyNormalLook reads it and would return
    // to the pressed look if it were still set.
    m_selected = selected;
    if (selected) {
        applyPressedLook();
    } else {
        applyNormalLook();
    }
}

void FlatButton::setCallBack(const std::function<void()>& callback) {
    // The callback is held twice: the listener below runs it, while this member tells fireClick
    // whether the sound and the repeat guard apply.
    m_callBack = callback;
    if (!callback) {
        addClickEventListener(nullptr);
        return;
    }
    addClickEventListener([callback](engine::Ref*) { callback(); });
}

void FlatButton::fireClick() {
    // Without a callback the click goes straight to the base, with no sound and no guard, so
    // listeners added directly see each click.
    if (!m_callBack) {
        engine::Widget::fireClick();
        return;
    }
    // A muted click is dropped whole, sound included.
    if (m_clicksMuted)
        return;
    // The callback may remove the button from the scene, and the guard is set on this object after
    // it returns.
    engine::RefPtr<FlatButton> keep(this);
    Sounds::playEffect(Sounds::kBtnClick, false);
    engine::Widget::fireClick();
    muteExtraClicks();
}

void FlatButton::muteExtraClicks() {
    m_clicksMuted = true;
    // A button that left the stage meanwhile keeps the timer waiting until it enters again.
    scheduleOnce([this](float) { m_clicksMuted = false; }, kClickGuardSeconds, kUnmuteClickKey);
}

void FlatButton::cleanup() {
    engine::Widget::cleanup();
    // If the pending unmute timer is dropped by the cleanup, nothing else would lift the guard, so
    // a button used again later would ignore its clicks.
    m_clicksMuted = false;
}

void FlatButton::forceLayout() {
    // Raising the flag makes the pass run now even if nothing was requested, for callers that need
    // final positions before the next frame.
    m_layoutDirty = true;
    layoutIfDirty();
}

// --- Size and layout --------------------------------------------------------------------------------

void FlatButton::setContentSize(const engine::Size& size) {
    engine::Widget::setContentSize(size);
    // One nonzero side is enough to fix the size; after that the button no longer shrinks or grows
    // to its content. The layout passes call the base setter instead of this one so that a natural
    // size does not count as fixed.
    if (size.width != 0.0f || size.height != 0.0f)
        m_fixedSize = true;
    requestLayout();
    if (m_clickMask) {
        m_clickMask->setContentSize(size);
        if (engine::Node* layer = m_clickMask->getChildByName(kClickMaskLayerName))
            layer->setContentSize(size);
    }
}

const engine::Size& FlatButton::getContentSize() const {
    // Running the pending pass first means that a caller reading the size right after setText gets
    // the new one.
    layoutIfDirty();
    return engine::Widget::getContentSize();
}

void FlatButton::layoutIfDirty() const {
    if (!m_layoutDirty)
        return;
    auto* self = const_cast<FlatButton*>(this);
    // Cleared first: the pass reads the button's own size and must not start another pass.
    self->m_layoutDirty = false;
    self->doLayout();
}

void FlatButton::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                       std::uint32_t parentFlags) {
    // A layout requested since the last frame runs before drawing, so outdated positions are not
    // shown.
    layoutIfDirty();
    engine::Widget::visit(renderer, parentTransform, parentFlags);
}

// The size of icon and label together, without padding. An icon of 40 x 40, a label of 100 x 30
// and a margin of 10 give 150 x 40 side by side and 100 x 80 stacked. The margin counts only when
// both parts exist.
engine::Size FlatButton::getInstinctSize() const {
    const engine::Size icon = scaledSize(m_icon, m_iconScale, m_iconScale);
    const engine::Size label =
        m_label ? scaledSize(m_label, m_label->getScaleX(), m_label->getScaleY()) : engine::Size::ZERO;
    const float margin = (m_icon && m_label) ? m_textMargin : 0.0f;
    if (m_textAlign == kTextAlign::Vertical)
        return {std::max(icon.width, label.width), std::max(icon.height, icon.height + label.height + margin)};
    return {icon.width + label.width + margin, std::max(icon.height, label.height)};
}

void FlatButton::autoScaleLabel(float width, float reserved) {
    if (!m_autoScale || !m_label)
        return;
    // A width of about zero passed to enableAutoScale means that the button's own width is the
    // limit.
    float limit = m_autoScaleWidth > FLT_EPSILON ? m_autoScaleWidth : width;
    limit -= reserved;
    // Nothing can fit a limit of zero or less (a button not sized yet): the label is left alone.
    const float labelWidth = m_label->getContentSize().width;
    // In a button 200 wide with 50 reserved for icon and margin, the limit is 150 and a label 300
    // wide gets scale 0.5. The width measured is the unscaled one, so repeated passes do not
    // shrink the label further. A label that fits keeps its scale.
    if (limit > 0.0f && labelWidth > limit)
        m_label->setScale(limit / labelWidth);
}

void FlatButton::layoutVertically() {
    engine::Size size = engine::Widget::getContentSize();
    // Scaling comes before measuring, because the natural size uses the label's current scale.
    autoScaleLabel(size.width, 0.0f);
    const engine::Size natural = getInstinctSize();
    if (!m_fixedSize) {
        engine::Widget::setContentSize(natural);
        size = natural;
    }
    // The upper edge of the content, centred in the padded area with y growing upwards. At height
    // 100 without padding, content 80 high starts at 90. An icon 40 high is then centred at 70,
    // the margin of 10 brings the edge to 40, and a label 30 high is centred at 25.
    float top = natural.height / 2 + m_padding.bottom + (size.height - m_padding.top - m_padding.bottom) / 2;
    if (m_icon) {
        const float height = m_icon->getContentSize().height * m_iconScale;
        engine::Vec2 position(size.width / 2, top - height / 2);
        if (m_iconOffset != engine::Vec2::ZERO)
            position += m_iconOffset;
        m_icon->setPosition(position);
        if (m_iconScale > 0.0f)
            m_icon->setScale(m_iconScale);
        // The looks and the end of doLayout start from this resting place when they add or remove
        // the pressed offset.
        m_iconHome = position;
        top -= height;
    }
    top -= m_textMargin;
    if (m_label) {
        engine::Vec2 position(size.width / 2, top - m_label->getContentSize().height * m_label->getScaleY() / 2);
        if (m_labelOffset != engine::Vec2::ZERO)
            position += m_labelOffset;
        m_label->setPosition(position);
        m_labelHome = position;
    }
}

void FlatButton::layoutHorizontally() {
    engine::Size size = engine::Widget::getContentSize();
    // The icon's share and the gap are taken off first, so automatic scaling fits the label into
    // what is left beside them.
    const float reserved = m_icon ? m_icon->getContentSize().width * m_iconScale + m_textMargin : 0.0f;
    autoScaleLabel(size.width, reserved);
    const engine::Size natural = getInstinctSize();
    if (!m_fixedSize) {
        engine::Widget::setContentSize(natural);
        size = natural;
    }
    // The left edge of the content, centred in the padded area. At width 200 without padding,
    // content 150 wide starts at 25: an icon 40 wide is centred at 45, and after a margin of 10 a
    // label 100 wide is centred at 125.
    float x = m_padding.left + (size.width - m_padding.left - m_padding.right) / 2 - natural.width / 2;
    const float y = size.height / 2;
    const auto placeIcon = [&](bool mirrored) {
        const float width = m_icon->getContentSize().width * m_iconScale;
        engine::Vec2 position(x + width / 2, y);
        // When the order is reversed the sideways offset changes sign, so 5 to the right becomes 5
        // to the left; the vertical offset stays.
        position += mirrored ? engine::Vec2(-m_iconOffset.x, m_iconOffset.y) : m_iconOffset;
        m_icon->setPosition(position);
        if (m_iconScale > 0.0f)
            m_icon->setScale(m_iconScale);
        m_iconHome = position;
    };
    const auto placeLabel = [&](bool mirrored) {
        const float width = m_label->getContentSize().width * m_label->getScaleX();
        engine::Vec2 position(x + width / 2, y);
        position += mirrored ? engine::Vec2(-m_labelOffset.x, m_labelOffset.y) : m_labelOffset;
        m_label->setPosition(position);
        m_labelHome = position;
    };
    // For right-to-left languages the label is placed first and the icon after it, walking from
    // the same left edge.
    if (m_followRtl && isRtlLang()) {
        if (m_label) {
            placeLabel(true);
            x += m_label->getContentSize().width * m_label->getScaleX() + m_textMargin;
        }
        if (m_icon)
            placeIcon(true);
        return;
    }
    if (m_icon) {
        placeIcon(false);
        x += m_icon->getContentSize().width * m_icon->getScaleX() + m_textMargin;
    }
    if (m_label)
        placeLabel(false);
}

void FlatButton::doLayout() {
    if (m_textAlign == kTextAlign::Vertical) {
        layoutVertically();
    } else {
        layoutHorizontally();
    }
    if (m_label && m_underline)
        drawUnderline(m_label->getTextColor());
    // Read after the layout call, which may just have set the button to its natural size; the
    // backgrounds must match the result.
    const engine::Size size = engine::Widget::getContentSize();
    const engine::Size inner(size.width - m_padding.left - m_padding.right,
                             size.height - m_padding.top - m_padding.bottom);
    for (engine::NineSliceSprite* background : {m_normalBackground, m_pressedBackground, m_disabledBackground}) {
        if (!background)
            continue;
        background->setContentSize(inner);
        // The pictures are placed by their centre and the colour layer by its lower left corner. A
        // button of 200 x 100 with padding 10 all round has an inner size of 180 x 80, pictures at
        // (100, 50) and the layer at (10, 10).
        background->setPosition(m_padding.left + inner.width / 2, m_padding.bottom + inner.height / 2);
    }
    if (m_colorBackground) {
        m_colorBackground->setContentSize(inner);
        m_colorBackground->setPosition(m_padding.left, m_padding.bottom);
    }
    if (m_clickMask)
        ensureClickMask();
    // The pass has just put the parts back at their homes, so a button that is still pressed needs
    // its offset again. In the fading case the icon is left out, because applyPressedLook does not
    // move it either.
    if (m_pressedLookOn) {
        if (m_icon && !fadeOnClick())
            m_icon->setPosition(m_iconHome + m_pressedInnerOffset);
        if (m_label)
            m_label->setPosition(m_labelHome + m_pressedInnerOffset);
    }
}

// --- Looks ------------------------------------------------------------------------------------------

bool FlatButton::fadeOnClick() const {
    // Fading is the fallback for a button that has no other sign of a press: no pressed picture
    // for background or icon, no colour layer and no click mask.
    return !m_pressedBackground && m_pressedIconName.empty() && !m_colorBackground && !m_clickMask;
}

void FlatButton::onPressStateChangedToPressed() {
    applyPressedLook();
}

void FlatButton::onPressStateChangedToNormal() {
    applyNormalLook();
}

void FlatButton::onPressStateChangedToDisabled() {
    // Cleared even without a disabled picture, so that a later layout does not add the pressed
    // offset.
    m_pressedLookOn = false;
    if (!m_disabledBackground)
        return;
    m_disabledBackground->setVisible(true);
    if (m_normalBackground)
        m_normalBackground->setVisible(false);
    if (m_pressedBackground)
        m_pressedBackground->setVisible(false);
}

// Positions are set from the home positions of the last layout, so applying a look twice (a selected
// button that is also touched) does not add the offset twice.
void FlatButton::applyPressedLook() {
    // Recorded so that a layout running during the press keeps the offset.
    m_pressedLookOn = true;
    if (fadeOnClick()) {
        // 102 out of 255 is 40 percent opacity.
        setOpacity(102);
    } else {
        if (m_icon) {
            if (!m_pressedIconName.empty())
                showIconPicture(m_pressedIconName);
            if (m_customIconColors)
                applyIconColor(m_pressedIconColor);
            m_icon->setPosition(m_iconHome + m_pressedInnerOffset);
        }
        if (m_pressedBackground) {
            if (m_normalBackground)
                m_normalBackground->setVisible(false);
            m_pressedBackground->setVisible(true);
        }
    }
    if (m_clickMask)
        m_clickMask->setVisible(true);
    if (m_label) {
        m_label->setTextColor(m_pressedTextColor);
        m_label->setPosition(m_labelHome + m_pressedInnerOffset);
        // Without a pressed text the normal one stays.
        m_label->setString(m_pressedText.empty() ? m_text : m_pressedText);
        // Enabling the outline again is how its colour is changed, so this is done only when there
        // already is one.
        if (m_label->isOutlineEnabled())
            m_label->enableOutline(m_pressedOutlineColor, m_outlineWidth);
        if (m_underline)
            drawUnderline(m_pressedTextColor);
    }
    applyBackgroundColor(m_pressedBackgroundColor);
    // The button may come straight from the disabled look, whose picture would otherwise stay
    // visible together with the pressed one.
    if (m_disabledBackground) {
        m_disabledBackground->setVisible(false);
        if (m_pressedBackground)
            m_pressedBackground->setVisible(true);
    }
}

void FlatButton::applyNormalLook() {
    m_pressedLookOn = false;
    // Lifting the finger from a selected button must not make it look unselected, so the pressed
    // look is applied again, which also turns its flag back on.
    if (m_selected) {
        applyPressedLook();
        return;
    }
    if (fadeOnClick()) {
        // This sets full opacity rather than the value from before the press, so an opacity given
        // to a fading button from outside does not survive a click.
        setOpacity(255);
    } else {
        if (m_icon) {
            // Pressing changes the picture only when there is a pressed one, so only then is there
            // something to change back.
            if (!m_pressedIconName.empty())
                showIconPicture(m_iconName);
            if (m_customIconColors)
                applyIconColor(m_iconColor);
            m_icon->setPosition(m_iconHome);
        }
        if (m_pressedBackground) {
            if (m_normalBackground)
                m_normalBackground->setVisible(true);
            m_pressedBackground->setVisible(false);
        }
    }
    if (m_clickMask)
        m_clickMask->setVisible(false);
    if (m_label) {
        m_label->setTextColor(m_textColor);
        m_label->setPosition(m_labelHome);
        m_label->setString(m_text);
        if (m_label->isOutlineEnabled())
            m_label->enableOutline(m_outlineColor, m_outlineWidth);
        if (m_underline)
            drawUnderline(m_textColor);
    }
    applyBackgroundColor(m_backgroundColor);
    // The disabled look hides the normal background, and the branch above restores it only if a
    // pressed background exists. This covers the button that has none.
    if (m_disabledBackground) {
        m_disabledBackground->setVisible(false);
        if (m_normalBackground)
            m_normalBackground->setVisible(true);
    }
}

}  // namespace zorvan
