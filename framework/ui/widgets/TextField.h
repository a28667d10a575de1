#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/EditBox.h"

#include <functional>
#include <string>

namespace engine {
class DrawNode;
}

namespace zorvan {

/// A single-line text input: the engine's edit box inside a thin grey frame. The field is anchored at its
/// middle; the edit box is 16 × 8 points smaller and centred in it.
class TextField : public engine::Node, public engine::EditBoxDelegate {
public:
    TextField() = default;
    ~TextField() override;

    /// Made through zorvan::make / zorvan::create; the edit box's font size is `fontSize` truncated.
    bool init(const engine::Size& size, float fontSize = 28.0f);

    void setInputMode(engine::EditBox::InputMode mode);
    void setInputFlag(engine::EditBox::InputFlag flag);
    void setString(const std::string& text);
    [[nodiscard]] std::string getString() const;
    /// Redraws the frame around the field's current size in that colour.
    void setOutlineColor(const engine::Color4B& color);
    void setFontColor(const engine::Color4B& color);
    /// Called with the new text whenever the player changes it.
    void setTextChangedCallback(std::function<void(const std::string&)> callback) {
        m_textChanged = std::move(callback);
    }

    [[nodiscard]] engine::EditBox* getEditBox() const { return m_editBox; }
    [[nodiscard]] engine::DrawNode* getFrame() const { return m_frame; }

    void editBoxEditingDidBegin(engine::EditBox* editBox) override;
    void editBoxEditingDidEndWithAction(engine::EditBox* editBox, EndAction action) override;
    void editBoxReturn(engine::EditBox* editBox) override;
    void editBoxTextChanged(engine::EditBox* editBox, const std::string& text) override;

private:
    void drawFrame(const engine::Color4B& color);

    engine::EditBox* m_editBox = nullptr;  // a child
    engine::DrawNode* m_frame = nullptr;   // a child
    std::function<void(const std::string&)> m_textChanged;
};

}  // namespace zorvan
