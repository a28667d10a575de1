/*
 * Keeps a text and a placeholder, each with its own label, and simulates typing into the text.
 * Setters store a value and call refreshLabels(), which brings both labels up to date and shows
 * one of them. Keyboard edits pass through replaceText(), which applies the length limit, drops
 * edits that change nothing and tells the delegate. Those edits work only between openKeyboard()
 * and endEditing().
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Log.h"
#include "engine/render/Label.h"

#include <cstddef>

namespace engine {

namespace {

// In UTF-8, bytes of the form 10xxxxxx continue a character; any other byte starts one.
bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Counts starting bytes only, so "é", stored as C3 A9, counts as one.
std::size_t countCodePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char byte : text) {
        if (!isContinuationByte(byte))
            ++count;
    }
    return count;
}

/// The byte length of the first `count` code points.
std::size_t prefixBytes(const std::string& text, std::size_t count) {
    // Stops at the byte that starts the character after the prefix, so a character is never split.
    // For "aéb" and count 2, that is index 3, where "b" starts. A count at or beyond the text's
    // length gives the whole size.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuationByte(static_cast<unsigned char>(text[i]))) {
            if (seen == count)
                return i;
            ++seen;
        }
    }
    return text.size();
}

}  // namespace

EditBox* EditBox::create(const Size& size, Node* background) {
    auto* box = new EditBox();
    return finishCreate(box, box->init(size, background));
}

EditBox::~EditBox() = default;

bool EditBox::init(const Size& size, Node* background) {
    if (!Widget::init())
        return false;
    setContentSize(size);
    if (background) {
        ENGINE_CHECK(!background->getParent(), "ui", "EditBox: the background already has a parent", false);
        background->setContentSize(size);
        background->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        background->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        addChild(background, -1);
        m_background = background;
    }
    refreshLabels();
    setTouchEnabled(true);
    return true;
}

std::string EditBox::getDisplayedText() const {
    if (m_text.empty())
        return m_placeholder;
    if (m_inputFlag != InputFlag::Password)
        return m_text;
    std::string bullets;
    // One bullet per code point, not per byte, so the bullets match the characters typed.
    for (std::size_t i = countCodePoints(m_text); i > 0; --i) bullets += "\u2022";
    return bullets;
}

std::string EditBox::limited(const std::string& text) const {
    if (m_maxLength <= 0)
        return text;
    return text.substr(0, prefixBytes(text, static_cast<std::size_t>(m_maxLength)));
}

// The maximum length is not applied here, so the text may be longer than the limit.
void EditBox::setText(const std::string& text) {
    m_text = text;
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    refreshLabels();
}

void EditBox::setFontName(const std::string& name) {
    m_fontName = name;
    refreshLabels();
}

void EditBox::setFontSize(int size) {
    m_fontSize = size;
    refreshLabels();
}

void EditBox::setFontColor(const Color4B& color) {
    m_fontColor = color;
    refreshLabels();
}

void EditBox::setPlaceholderFontName(const std::string& name) {
    m_placeholderFontName = name;
    refreshLabels();
}

void EditBox::setPlaceholderFontSize(int size) {
    m_placeholderFontSize = size;
    refreshLabels();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    m_placeholderFontColor = color;
    refreshLabels();
}

void EditBox::setInputFlag(InputFlag flag) {
    m_inputFlag = flag;
    refreshLabels();
}

void EditBox::setTextHorizontalAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    refreshLabels();
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (m_background) {
        m_background->setContentSize(size);
        m_background->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    // Label positions are worked out from the box size, so they must follow each resize.
    refreshLabels();
}

void EditBox::refreshLabels() {
    const bool empty = m_text.empty();
    // An empty text passes "" because getDisplayedText() would return the placeholder, which has
    // its own label.
    refreshLabel(m_textLabel, m_textLabelFont, m_fontName, m_fontSize, m_fontColor, empty ? "" : getDisplayedText(),
                 !empty);
    refreshLabel(m_placeholderLabel, m_placeholderLabelFont, m_placeholderFontName, m_placeholderFontSize,
                 m_placeholderFontColor, m_placeholder, empty);
}

void EditBox::refreshLabel(Label*& label, std::string& labelFont, const std::string& fontName, int fontSize,
                           const Color4B& color, const std::string& text, bool shown) {
    // Called from init before the box has a size too; labels are made on the first call.
    if (label && labelFont != fontName) {
        label->removeFromParent();
        // The pointer is borrowed from the node tree and must not be used after removal; null also
        // makes the next block build the replacement.
        label = nullptr;
    }
    // The name must be longer than the suffix, so ".ttf" alone is treated as a system font. The
    // comparison is case-sensitive.
    const bool ttf = fontName.size() > 4 && fontName.compare(fontName.size() - 4, 4, ".ttf") == 0;
    if (!label) {
        label = ttf ? Label::createWithTTF(text, fontName, static_cast<float>(fontSize))
                    : Label::createWithSystemFont(text, fontName, static_cast<float>(fontSize));
        // The pointer stays null, so the next refresh tries to create the label again.
        if (!label)
            return;  // the label logged the missing font
        labelFont = fontName;
        addChild(label);
    }
    label->setString(text);
    if (ttf) {
        TTFConfig config = label->getTTFConfig();
        // The config is set again only when the size differs, so a change of text or colour alone
        // leaves it untouched.
        if (config.fontSize != static_cast<float>(fontSize)) {
            config.fontSize = static_cast<float>(fontSize);
            (void)label->setTTFConfig(config);
        }
    } else {
        label->setSystemFontSize(static_cast<float>(fontSize));
    }
    label->setTextColor(color);
    label->setVisible(shown);
    const Size& size = getContentSize();
    // Text sits a little inside the box, centred vertically.
    constexpr float kInset = 5.0f;
    // The anchor sits on the edge the text is aligned to, so longer text grows away from that
    // edge. In a box 200 wide, right-aligned text ends at x = 195.
    switch (m_alignment) {
        case TextAlignment::Left:
            label->setAnchorPoint(Vec2(0.0f, 0.5f));
            label->setPosition(Vec2(kInset, size.height * 0.5f));
            label->setHorizontalAlignment(TextHAlignment::Left);
            break;
        case TextAlignment::Center:
            label->setAnchorPoint(Vec2(0.5f, 0.5f));
            label->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            label->setHorizontalAlignment(TextHAlignment::Center);
            break;
        case TextAlignment::Right:
            label->setAnchorPoint(Vec2(1.0f, 0.5f));
            label->setPosition(Vec2(size.width - kInset, size.height * 0.5f));
            label->setHorizontalAlignment(TextHAlignment::Right);
            break;
    }
}

void EditBox::fireClick() {
    RefPtr<EditBox> keep(this);
    // Editing begins before the click listener runs, so the delegate hears of it first.
    openKeyboard();
    Widget::fireClick();
}

void EditBox::openKeyboard() {
    // Tapping a box that is being edited does not report a second beginning.
    if (m_editing)
        return;
    RefPtr<EditBox> keep(this);
    // Set before the callback, so the delegate can already type or close the keyboard from inside
    // it.
    m_editing = true;
    if (m_delegate)
        m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::insertText(const std::string& text) {
    if (!m_editing || text.empty())
        return;
    replaceText(m_text + text);
}

void EditBox::deleteBackward() {
    if (!m_editing || m_text.empty())
        return;
    // Removes a whole character: "aé" has two code points, the prefix of one is 1 byte, and both
    // bytes of "é" go.
    replaceText(m_text.substr(0, prefixBytes(m_text, countCodePoints(m_text) - 1)));
}

void EditBox::replaceText(const std::string& text) {
    if (!m_editing)
        return;
    // Text already past the limit (set by the program) is not cut by a deletion.
    const std::string next = countCodePoints(text) > countCodePoints(m_text) ? limited(text) : text;
    // Typing into a box filled exactly to its limit is cut back to the same text and ends here, so
    // no change is reported.
    if (next == m_text)
        return;
    RefPtr<EditBox> keep(this);
    // Text and labels are updated before the delegate is called, so it finds the new state if it
    // queries the box.
    m_text = next;
    refreshLabels();
    if (m_delegate)
        m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::pressReturn() {
    endEditing(EditBoxDelegate::EndAction::Return);
}

void EditBox::closeKeyboard() {
    endEditing(EditBoxDelegate::EndAction::Unknown);
}

void EditBox::endEditing(EditBoxDelegate::EndAction action) {
    if (!m_editing)
        return;
    RefPtr<EditBox> keep(this);
    // Cleared before the callbacks, so closing again from one of them does nothing, while
    // openKeyboard() can start a new edit.
    m_editing = false;
    // Read the delegate before each call: a callback may clear it.
    if (m_delegate)
        m_delegate->editBoxEditingDidEnd(this);
    if (m_delegate)
        m_delegate->editBoxEditingDidEndWithAction(this, action);
    if (action == EditBoxDelegate::EndAction::Return && m_delegate)
        m_delegate->editBoxReturn(this);
}

}  // namespace engine
