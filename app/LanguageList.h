#pragma once

#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/widgets/FlatButton.h"

#include <string>

namespace engine {
class ListView;
class Sprite;
}  // namespace engine

/// One row of the language list: the language's own name at the left and a check box at the right, laid
/// out the same for right-to-left languages.
class LanguageItem : public zorvan::FlatButton {
public:
    static constexpr float kWidth = 590.0f;
    static constexpr float kHeight = 96.0f;

    /// The row with `name`; false when the button cannot be made. Made with zorvan::make<LanguageItem>.
    bool init(const std::string& name);
    using zorvan::FlatButton::init;

    /// Shows the check mark on the box (made on the first selection) or hides it.
    void setSelected(bool selected) override;
    [[nodiscard]] engine::Sprite* getChooseMark() const { return m_chooseMark; }

private:
    engine::Sprite* m_chooseMark = nullptr;  // a child of the icon, made on first selection
};

/// The languages the app offers, each under its own name, the current one checked. Reports 0 when closed
/// or when the current language is picked again, 1 after switching to another language, which rebuilds the
/// running scene (and every dialog on it, this list and its opener included). Shown with
/// zorvan::show<LanguageList>().
class LanguageList : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/setting/language_list.xml";
    static constexpr int kUnchanged = 0;
    static constexpr int kChanged = 1;

    /// Checks the row of the current language and clears the others.
    void updateSelectBox();
    [[nodiscard]] engine::ListView* getListView() const { return m_listView; }
    /// A row's click: the current language closes the list with 0; another one is switched to, the list
    /// closes with 1 and the running scene is rebuilt in it (a transition in progress is left alone).
    void onLanguagePicked(int lang);

protected:
    void makeContent() override;

private:
    engine::ListView* m_listView = nullptr;  // a node of the content
};
