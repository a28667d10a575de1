// The update check's answer: the body the server sends, handed to the running check as the reply callback
// does, then bound to a prompt skin with a title, a message and three buttons.
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "framework/platform/services/BaseUpdateDialog.h"
#include "framework/platform/services/UpdateChecker.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

class FuzzUpdateDialog : public zorvan::BaseUpdateDialog {
public:
    engine::Label* getTitleLabel() override { return m_title; }
    engine::Label* getMessageLabel() override { return m_message; }
    zorvan::FlatButton* getButton(int index) override { return index >= 0 && index < 3 ? m_buttons[index] : nullptr; }

protected:
    void makeContent() override {
        m_content = engine::Node::create();
        m_content->setContentSize({600, 400});
        m_title = engine::Label::createWithSystemFont("", "", 30);
        m_message = engine::Label::createWithSystemFont("", "", 24);
        m_content->addChild(m_title);
        m_content->addChild(m_message);
        for (auto& button : m_buttons) {
            button = zorvan::make<zorvan::FlatButton>(m_content);
            button->setContentSize({120, 60});
        }
    }

private:
    engine::Label* m_title = nullptr;
    engine::Label* m_message = nullptr;
    zorvan::FlatButton* m_buttons[3] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    zorvan::UpdateCheckerImpl check;
    (void)check.showIfAny([] { return zorvan::create<FuzzUpdateDialog>(); });
    check.onReply(true, std::string(reinterpret_cast<const char*>(data), size));
    fuzz_support::step(2);
    fuzz_support::resetEngine();
    return 0;
}
