#pragma once

#include "engine/events/EventDispatcher.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/BoardPictures.h"
#include "host/java/DesktopFenwa.h"
#include "meta/ShopDialog.h"
#include "tests/game/board/BoardUiFixture.h"
#include "tests/support/JavaSideRecorder.h"

#include <string>
#include <vector>

namespace board_test {

/// The board's dialogs against the desktop Java side: its simulated rewarded videos start 0.5 s after the
/// request and complete and close 1 s later.
class DialogTest : public BoardUiTest {
protected:
    void SetUp() override {
        BoardUiTest::SetUp();
        host::DesktopFenwa::shared()->install();
        // The buttons' pictures give them their touch areas.
        for (const char* sheet : {"res/main.plist", "res/dialog.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet)) << sheet;
        for (const char* signature : {"(Ljava/lang/String;)V", "(Ljava/lang/String;Ljava/lang/String;)V"})
            java.handle("com/vornix/fenwa/Fenwa", "onFirebaseEvent", signature);
    }

    /// A tap in the middle of the node, as a player's finger gives it.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 point = worldCenterOf(node);
        director()->getEventDispatcher()->injectTouchBegan(1, point);
        director()->getEventDispatcher()->injectTouchEnded(1, point);
        step();
    }
    static zorvan::FlatButton* button(zorvan::DialogBase* dialog, const char* id) {
        return zorvan::findChildById<zorvan::FlatButton>(dialog->getContent(), id);
    }
    /// The shop dialogs open on the scene now.
    int shops() {
        int count = 0;
        for (engine::Node* child : scene()->getChildren()) count += dynamic_cast<ShopDialog*>(child) ? 1 : 0;
        return count;
    }
    /// How often the analytics event was sent to the Java side.
    int events(const std::string& name) const {
        int count = 0;
        for (const auto& call : java.callsOf("onFirebaseEvent")) count += call.args.at(0) == "\"" + name + "\"" ? 1 : 0;
        return count;
    }

    testing_support::JavaSideRecorder java;
};

}  // namespace board_test
