/*
 * Fills an update prompt from a server answer and carries out the action of the button that is
 * pressed. bindMessage keeps the prompt id, writes the texts, gives the buttons their callbacks
 * and then asks the skin for its layout. A later press enters runAction, which relies on the id
 * kept at binding. Skin parts that are null are skipped, and a text that is missing or of the
 * wrong type becomes an empty string.
 */
#include "framework/platform/services/BaseUpdateDialog.h"

#include "engine/render/Label.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace zorvan {
namespace {

std::string textOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    // The type test must come first, because get throws on a value that is not a string; a title
    // of 5 therefore reads as empty.
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::optional<int> updatePromptId(const nlohmann::json& result) {
    if (!result.is_object())
        return std::nullopt;
    const auto found = result.find("id");
    // A value written as 7.0 is a floating-point number in JSON and gives no id, while 7 does.
    if (found == result.end() || !found->is_number_integer())
        return std::nullopt;
    // Kept as a 32-bit preference: an id it cannot hold could never be matched again.
    const auto id = found->get<std::int64_t>();
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(id);
}

BaseUpdateDialog::~BaseUpdateDialog() = default;

void BaseUpdateDialog::bindMessage(const nlohmann::json& result) {
    m_promptId = updatePromptId(result);
    if (engine::Label* title = getTitleLabel())
        title->setString(textOf(result, "title"));
    if (engine::Label* message = getMessageLabel())
        message->setString(textOf(result, "msg"));
    static const nlohmann::json kNoButtons = nlohmann::json::array();
    const auto found = result.is_object() ? result.find("buttons") : result.end();
    const nlohmann::json& buttons = found != result.end() && found->is_array() ? *found : kNoButtons;
    // Counts the entries of the answer, not the buttons of the skin, and is set before
    // updateLayout runs so that a layout can read it.
    m_buttonCount = static_cast<int>(buttons.size());
    for (int index = 0; index < m_buttonCount; ++index) {
        FlatButton* button = getButton(index);
        if (!button)
            continue;
        const nlohmann::json& element = buttons[static_cast<std::size_t>(index)];
        button->setText(textOf(element, "title"));
        const std::string action = textOf(element, "action");
        const std::string url = textOf(element, "url");
        // The strings are captured by value, since the locals end with this pass of the loop and
        // the press comes later.
        button->setCallBack([this, action, url] { runAction(action, url); });
    }
    engine::Node* content = getContent();
    if (!content) {
        updateLayout();
        return;
    }
    // The enter animation may be scaling the content; the layout measures it unscaled.
    const float scaleX = content->getScaleX();
    const float scaleY = content->getScaleY();
    content->setScale(1.0f);
    updateLayout();
    content->setScale(scaleX, scaleY);
}

// An action other than these four, the empty one included, does nothing and leaves the prompt
// open.
void BaseUpdateDialog::runAction(const std::string& action, const std::string& url) {
    // Closing may drop the last reference to this dialog before the callback's work is done.
    engine::RefPtr<BaseUpdateDialog> keep(this);
    if (action == "update") {
        fenwa::openMarket();
        notifyCallback(0);
    } else if (action == "openUrl") {
        fenwa::openLink(url);
        notifyCallback(1);
        dismiss();
    } else if (action == "cancel") {
        dismiss();
        notifyCallback(2);
    } else if (action == "skip") {
        if (m_promptId)
            Settings::set(Settings::kSkipUpdate, *m_promptId);
        notifyCallback(3);
        dismiss();
    }
}

}  // namespace zorvan
