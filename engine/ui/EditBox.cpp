#include "engine/ui/EditBox.h"

#include "engine/base/Log.h"

#include <cstddef>

namespace engine {

namespace {

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::size_t countCodePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char byte : text) {
        if (!isContinuationByte(byte)) ++count;
    }
    return count;
}

/// The byte length of the first `count` code points.
std::size_t prefixBytes(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuationByte(static_cast<unsigned char>(text[i]))) {
            if (seen == count) return i;
            ++seen;
        }
    }
    return text.size();
}

}  // namespace

EditBox* EditBox::create(const Size& size, Node* background) {
    auto* box = new EditBox();
    if (!box->init(size, background)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

EditBox::~EditBox() = default;

bool EditBox::init(const Size& size, Node* background) {
    if (!Widget::init()) return false;
    setContentSize(size);
    if (background) {
        ENGINE_CHECK(!background->getParent(), "ui", "EditBox: the background already has a parent", false);
        background->setContentSize(size);
        background->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        background->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        addChild(background, -1);
        m_background = background;
    }
    setTouchEnabled(true);
    return true;
}

std::string EditBox::getDisplayedText() const {
    if (m_text.empty()) return m_placeholder;
    if (m_inputFlag != InputFlag::Password) return m_text;
    std::string bullets;
    for (std::size_t i = countCodePoints(m_text); i > 0; --i) bullets += "\u2022";
    return bullets;
}

std::string EditBox::limited(const std::string& text) const {
    if (m_maxLength <= 0) return text;
    return text.substr(0, prefixBytes(text, static_cast<std::size_t>(m_maxLength)));
}

void EditBox::fireClick() {
    RefPtr<EditBox> keep(this);
    openKeyboard();
    Widget::fireClick();
}

void EditBox::openKeyboard() {
    if (m_editing) return;
    RefPtr<EditBox> keep(this);
    m_editing = true;
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::insertText(const std::string& text) {
    if (!m_editing || text.empty()) return;
    replaceText(m_text + text);
}

void EditBox::deleteBackward() {
    if (!m_editing || m_text.empty()) return;
    replaceText(m_text.substr(0, prefixBytes(m_text, countCodePoints(m_text) - 1)));
}

void EditBox::replaceText(const std::string& text) {
    if (!m_editing) return;
    // Text already past the limit (set by the program) is not cut by a deletion.
    const std::string next = countCodePoints(text) > countCodePoints(m_text) ? limited(text) : text;
    if (next == m_text) return;
    RefPtr<EditBox> keep(this);
    m_text = next;
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::pressReturn() {
    endEditing(EditBoxDelegate::EndAction::Return);
}

void EditBox::closeKeyboard() {
    endEditing(EditBoxDelegate::EndAction::Unknown);
}

void EditBox::endEditing(EditBoxDelegate::EndAction action) {
    if (!m_editing) return;
    RefPtr<EditBox> keep(this);
    m_editing = false;
    // Read the delegate before each call: a callback may clear it.
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
    if (m_delegate) m_delegate->editBoxEditingDidEndWithAction(this, action);
    if (action == EditBoxDelegate::EndAction::Return && m_delegate) m_delegate->editBoxReturn(this);
}

}  // namespace engine
