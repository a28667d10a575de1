#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class EditBox;
class Label;

/// What an edit box reports. Every callback has an empty default. The box is retained during each call.
///
/// Order when editing ends: editBoxEditingDidEnd, then editBoxEditingDidEndWithAction, then (only when
/// the return key ended it) editBoxReturn.
class EditBoxDelegate {
public:
    enum class EndAction { Unknown, TabToNext, TabToPrevious, Return };

    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*editBox*/) {}
    virtual void editBoxTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* /*editBox*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*editBox*/) {}
    virtual void editBoxEditingDidEndWithAction(EditBox* /*editBox*/, EndAction /*action*/) {}
};

/// A single text field. There is no native text entry on a desktop, so the keyboard is simulated:
/// openKeyboard() (or a tap on the box) begins editing, insertText()/deleteBackward()/replaceText() type,
/// pressReturn() or closeKeyboard() end it, and the delegate hears what a native box would report.
/// setText() is the program's own change and reports nothing. Defaults: anchor (0.5, 0.5), touch on.
///
/// Lengths count characters (UTF-8 code points); typing past the maximum length keeps only what fits.
class EditBox : public Widget {
public:
    enum class InputMode {
        Any = 0,
        EmailAddress = 1,
        Numeric = 2,
        PhoneNumber = 3,
        Url = 4,
        Decimal = 5,
        SingleLine = 6
    };
    /// Password (0) shows every character as a bullet.
    enum class InputFlag {
        Password = 0,
        Sensitive = 1,
        InitialCapsWord = 2,
        InitialCapsSentence = 3,
        InitialCapsAllCharacters = 4
    };
    enum class TextAlignment { Left, Center, Right };

    /// Returns an autoreleased box of that size, or nullptr if init() failed. The background (a nine-slice
    /// picture, say) is optional; it is added behind the text and sized to the box.
    static EditBox* create(const Size& size, Node* background = nullptr);
    ~EditBox() override;

    /// Borrowed: the delegate must outlive the box or be cleared first.
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] EditBoxDelegate* getDelegate() const { return m_delegate; }

    void setText(const std::string& text);
    [[nodiscard]] const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text);
    [[nodiscard]] const std::string& getPlaceHolder() const { return m_placeholder; }
    /// What the box shows: the placeholder when empty, bullets for a password, else the text.
    [[nodiscard]] std::string getDisplayedText() const;

    /// A name ending in ".ttf" is a font file; any other name is the system font.
    void setFontName(const std::string& name);
    [[nodiscard]] const std::string& getFontName() const { return m_fontName; }
    void setFontSize(int size);
    [[nodiscard]] int getFontSize() const { return m_fontSize; }
    void setFontColor(const Color4B& color);
    [[nodiscard]] const Color4B& getFontColor() const { return m_fontColor; }
    void setPlaceholderFontName(const std::string& name);
    [[nodiscard]] const std::string& getPlaceholderFontName() const { return m_placeholderFontName; }
    void setPlaceholderFontSize(int size);
    [[nodiscard]] int getPlaceholderFontSize() const { return m_placeholderFontSize; }
    void setPlaceholderFontColor(const Color4B& color);
    [[nodiscard]] const Color4B& getPlaceholderFontColor() const { return m_placeholderFontColor; }
    /// Zero or less: no limit.
    void setMaxLength(int length) { m_maxLength = length; }
    [[nodiscard]] int getMaxLength() const { return m_maxLength; }
    void setInputMode(InputMode mode) { m_inputMode = mode; }
    [[nodiscard]] InputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(InputFlag flag);
    [[nodiscard]] InputFlag getInputFlag() const { return m_inputFlag; }
    /// Right for right-to-left languages.
    void setTextHorizontalAlignment(TextAlignment alignment);
    [[nodiscard]] TextAlignment getTextHorizontalAlignment() const { return m_alignment; }

    [[nodiscard]] Node* getBackground() const { return m_background; }
    /// The label of the text and the one of the placeholder (one of them shows), or nullptr when the
    /// font could not be loaded.
    [[nodiscard]] Label* getTextLabel() const { return m_textLabel; }
    [[nodiscard]] Label* getPlaceholderLabel() const { return m_placeholderLabel; }

    void setContentSize(const Size& size) override;
    using Node::setContentSize;

    // --- The simulated keyboard.
    /// Begins editing (began); does nothing while editing already.
    void openKeyboard();
    [[nodiscard]] bool isEditing() const { return m_editing; }
    /// Types at the end; only while editing. Reports changed when anything was added.
    void insertText(const std::string& text);
    /// Deletes the last character; only while editing. Reports changed when something was deleted.
    void deleteBackward();
    /// The whole text replaced by the keyboard (a paste); only while editing. Reports changed when it differs.
    void replaceText(const std::string& text);
    /// Ends editing with the return key: ended, ended with Return, return.
    void pressReturn();
    /// Ends editing without the return key (the keyboard closed): ended, ended with Unknown.
    void closeKeyboard();

protected:
    EditBox() = default;
    bool init(const Size& size, Node* background);
    void fireClick() override;

private:
    void endEditing(EditBoxDelegate::EndAction action);
    void refreshLabels();
    /// Keeps `label` showing `text` in that font, making it anew when the font name changed.
    void refreshLabel(Label*& label, std::string& labelFont, const std::string& fontName, int fontSize,
                      const Color4B& color, const std::string& text, bool shown);
    [[nodiscard]] std::string limited(const std::string& text) const;

    EditBoxDelegate* m_delegate = nullptr;  // borrowed
    Node* m_background = nullptr;           // a child, retained by the node tree
    Label* m_textLabel = nullptr;           // a child
    Label* m_placeholderLabel = nullptr;    // a child
    std::string m_textLabelFont;            // the font name each label was made with
    std::string m_placeholderLabelFont;
    std::string m_text;
    std::string m_placeholder;
    std::string m_fontName = "Arial";
    int m_fontSize = 20;
    Color4B m_fontColor{255, 255, 255, 255};
    std::string m_placeholderFontName = "Arial";
    int m_placeholderFontSize = 20;
    Color4B m_placeholderFontColor{128, 128, 128, 255};
    int m_maxLength = 0;
    InputMode m_inputMode = InputMode::Any;
    InputFlag m_inputFlag = InputFlag::InitialCapsSentence;
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_editing = false;
};

}  // namespace engine
