/*
 * Gives the dialog and overlay tests a scene that reports what reaches it. A floor node at the
 * bottom records touches and keys in heard, while tap and key inject complete press and release
 * pairs through the director's dispatcher. PanelDialog supplies a dialog with known geometry, so
 * tests can aim at fixed points. An empty heard list after an injected event means something above
 * the floor claimed it.
 */
#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace scene_test {

/// A dialog whose content is a 300 x 200 panel centred at (375, 667) holding a 100 x 60 button at its middle
/// (world (375, 667)). The flags and the style are chosen by the test.
class PanelDialog : public zorvan::DialogBase {
public:
    // The flags are stored and the style is set before the base init, so that makeContent can read
    // the flags whenever the base calls it.
    bool init(bool outside, bool back, AnimationStyle style = AnimationStyle::Pop, float delay = 0.0f) {
        m_outside = outside;
        m_back = back;
        setAnimationStyle(style);
        return DialogBase::init(delay);
    }
    zorvan::FlatButton* button = nullptr;
    int clicks = 0;

protected:
    void makeContent() override {
        m_content = engine::Node::create();
        m_content->setContentSize({300, 200});
        m_content->setAnchorPoint({0.5f, 0.5f});
        m_content->setPosition(375, 667);
        button = zorvan::make<zorvan::FlatButton>(m_content);
        button->setContentSize({100, 60});
        // The panel's lower left corner is at (225, 567), so (150, 100) inside it is (375, 667) in
        // the world, the same spot as sceneButton.
        button->setPosition(150, 100);
        button->setCallBack([this] { ++clicks; });
        m_dismissOnTouchOutside = m_outside;
        m_dismissOnBackKey = m_back;
    }

private:
    bool m_outside = false;
    bool m_back = false;
};

/// Records the touches and keys that reach the scene below everything else.
class SceneFixture : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        floor = engine::Node::create();
        // Listeners are served by their node's place in the scene graph, front to back. At -10 the
        // floor comes after nodes with a higher z order and hears only what they let pass.
        scene()->addChild(floor, -10);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            heard.push_back("touch");
            return true;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(touches, floor);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode code, engine::Event*) {
            heard.push_back("press " + std::to_string(static_cast<int>(code)));
        };
        keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
            heard.push_back("release " + std::to_string(static_cast<int>(code)));
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(keys, floor);
    }

    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    // Sends both halves of a touch with the same id and no frame in between.
    void tap(const engine::Vec2& point) {
        dispatcher()->injectTouchBegan(1, point);
        dispatcher()->injectTouchEnded(1, point);
    }
    void key(engine::KeyCode code) {
        dispatcher()->injectKeyPressed(code);
        dispatcher()->injectKeyReleased(code);
    }
    /// A 100 x 60 button on the scene at (375, 667), under where dialogs show their buttons.
    zorvan::FlatButton* sceneButton(int& clicks) {
        // The caller's counter is captured by reference and must outlive any tap on the button.
        auto* button = zorvan::make<zorvan::FlatButton>(scene());
        button->setContentSize({100, 60});
        button->setPosition(375, 667);
        button->setCallBack([&clicks] { ++clicks; });
        return button;
    }

    engine::Node* floor = nullptr;
    std::vector<std::string> heard;
};

}  // namespace scene_test
