#pragma once

#include "framework/ui/scenes/DialogBase.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace engine {
class Label;
}

namespace zorvan {

class FlatButton;

/// The prompt's id: the "id" of the result when it is an integer a 32-bit preference can hold; a prompt
/// with another "id", or none, has no id (it is shown, and "skip" keeps nothing).
[[nodiscard]] std::optional<int> updatePromptId(const nlohmann::json& result);

/// The update prompt's base: binds a kept server answer (title, message, one to three buttons with their
/// actions) to a skin. The skin supplies the labels and buttons and lays them out.
///
/// Button actions and the results they report: "update" opens the store page and reports 0, leaving the
/// prompt open; "openUrl" opens the address, reports 1 and closes; "cancel" closes and reports 2; "skip"
/// keeps the prompt's id under "skip_update" (so the server's next answer with it is refused), reports 3
/// and closes. A prompt without an integer id closes on "skip" without keeping anything.
class BaseUpdateDialog : public DialogBase {
public:
    BaseUpdateDialog() = default;
    ~BaseUpdateDialog() override;

    /// Binds the answer's "result" object. Labels and buttons the skin lacks are left out.
    virtual void bindMessage(const nlohmann::json& result);
    /// The skin's parts; the base has none.
    [[nodiscard]] virtual engine::Label* getTitleLabel() { return nullptr; }
    [[nodiscard]] virtual engine::Label* getMessageLabel() { return nullptr; }
    /// Button 0 to 2, or nullptr.
    [[nodiscard]] virtual FlatButton* getButton(int /*index*/) { return nullptr; }
    /// Lays the content out after binding, at content scale 1.
    virtual void updateLayout() {}

    [[nodiscard]] int getButtonCount() const { return m_buttonCount; }
    [[nodiscard]] const std::optional<int>& getPromptId() const { return m_promptId; }

private:
    void runAction(const std::string& action, const std::string& url);

    int m_buttonCount = 0;
    std::optional<int> m_promptId;
};

}  // namespace zorvan
