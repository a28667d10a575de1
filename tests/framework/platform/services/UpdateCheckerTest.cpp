#include "framework/platform/services/UpdateChecker.h"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/scene/TransitionScene.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/BaseUpdateDialog.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using testing_support::LoopbackServer;
using zorvan::UpdateChecker;
using zorvan::UpdateCheckerImpl;

/// A small skin: a 600 x 400 panel centred on screen with a title, a message and three buttons in a row
/// at world y 500 (x 225, 375, 525). It writes what it reports and the content's scale during layout.
class TestUpdateDialog : public zorvan::BaseUpdateDialog {
public:
    static std::vector<std::string>* journal;

    engine::Label* getTitleLabel() override { return m_title; }
    engine::Label* getMessageLabel() override { return m_message; }
    zorvan::FlatButton* getButton(int index) override { return index >= 0 && index < 3 ? m_buttons[index] : nullptr; }
    void updateLayout() override { layoutScale = getContent()->getScale(); }
    float layoutScale = -1.0f;

protected:
    void makeContent() override {
        m_content = engine::Node::create();
        m_content->setContentSize({600, 400});
        m_content->setAnchorPoint({0.5f, 0.5f});
        m_content->setPosition(375, 667);
        m_title = engine::Label::createWithSystemFont("", "", 30);
        m_message = engine::Label::createWithSystemFont("", "", 24);
        m_content->addChild(m_title);
        m_content->addChild(m_message);
        for (int i = 0; i < 3; ++i) {
            m_buttons[i] = zorvan::make<zorvan::FlatButton>(m_content);
            m_buttons[i]->setContentSize({120, 60});
            m_buttons[i]->setPosition(150.0f + 150.0f * static_cast<float>(i), 33);
        }
        setCallback([this](int result) {
            if (journal)
                journal->push_back(std::to_string(result) + (isDismissed() ? " after close" : " while open"));
        });
    }

private:
    engine::Label* m_title = nullptr;
    engine::Label* m_message = nullptr;
    zorvan::FlatButton* m_buttons[3] = {};
};
std::vector<std::string>* TestUpdateDialog::journal = nullptr;

json button(const char* title, const char* action) {
    return {{"title", title}, {"action", action}};
}

class UpdateCheckerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useGameServer(server.baseUrl());
        testing_support::JavaAnswer package;
        package.text = "com.vornix.blocks";
        java.handle(fenwa::kBridgeClass, "getPackage", "()Ljava/lang/String;", package);
        java.handle(fenwa::kBridgeClass, "openLink", "(Ljava/lang/String;)V");
        TestUpdateDialog::journal = &reported;
    }
    void TearDown() override {
        TestUpdateDialog::journal = nullptr;
        engine::HttpClient::shutdownIfRunning();
        EngineTest::TearDown();
    }

    void answer(const json& result) {
        server.on("GET", "/api/checkUpdate", LoopbackServer::Reply::with(200, json{{"result", result}}.dump()));
    }
    static json prompt(int id, std::vector<json> buttons) {
        return {{"id", id}, {"title", "New version"}, {"msg", "Please update"}, {"buttons", std::move(buttons)}};
    }
    /// Steps until the server has answered and the answer has been handled.
    void waitForReply(std::size_t requests = 1) {
        ASSERT_TRUE(server.waitForRequests(requests));
        for (int i = 0; i < 1500 && engine::HttpClient::shared()->getPendingCount() > 0; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(engine::HttpClient::shared()->getPendingCount(), 0u);
        step();
    }
    /// The next launch: a fresh director and singletons over the same writable directory.
    engine::Scene* freshProcess() {
        engine::HttpClient::shutdownIfRunning();
        engine::Director::resetForTest();
        engine::FileUtils::shared()->setWritablePath(writableDir().string());
        useGameServer(server.baseUrl());  // the host names its settings file again at every launch
        engine::Scene* running = engine::Scene::create();
        director()->runWithScene(running);
        step();
        return running;
    }
    static zorvan::UpdateDialogFactory factory() {
        return [] { return zorvan::create<TestUpdateDialog>(); };
    }
    TestUpdateDialog* shownOn(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* dialog = dynamic_cast<TestUpdateDialog*>(child))
                return dialog;
        }
        return nullptr;
    }
    void tap(const engine::Vec2& point) {
        director()->getEventDispatcher()->injectTouchBegan(1, point);
        director()->getEventDispatcher()->injectTouchEnded(1, point);
    }
    std::vector<std::string> opened() const {
        std::vector<std::string> urls;
        for (const auto& call : java.callsOf("openLink")) urls.push_back(call.args.at(0));
        return urls;
    }

    LoopbackServer server;
    testing_support::JavaSideRecorder java;
    std::vector<std::string> reported;
};

TEST_F(UpdateCheckerTest, ValidityOfAnAnswer) {
    Settings::set(Settings::kSkipUpdate, 7);
    const json ok = button("OK", "cancel");
    struct Case {
        const char* name;
        json reply;
        bool valid;
    };
    const Case cases[] = {
        {"valid", {{"result", prompt(1, {ok})}}, true},
        {"three buttons", {{"result", prompt(1, {ok, ok, ok})}}, true},
        {"no id, no texts", {{"result", {{"buttons", {ok}}}}}, true},
        {"id that is not an integer", {{"result", {{"id", "7"}, {"buttons", {ok}}}}}, true},
        {"skipped id", {{"result", prompt(7, {ok})}}, false},
        {"no buttons", {{"result", prompt(1, {})}}, false},
        {"four buttons", {{"result", prompt(1, {ok, ok, ok, ok})}}, false},
        {"button without action", {{"result", prompt(1, {json{{"title", "OK"}}})}}, false},
        {"button action not text", {{"result", prompt(1, {json{{"title", "OK"}, {"action", 2}}})}}, false},
        {"button not an object", {{"result", prompt(1, {json("cancel")})}}, false},
        {"title not text", {{"result", {{"id", 1}, {"title", 5}, {"buttons", {ok}}}}}, false},
        {"message not text", {{"result", {{"id", 1}, {"msg", json::array()}, {"buttons", {ok}}}}}, false},
        {"buttons not a list", {{"result", {{"id", 1}, {"buttons", ok}}}}, false},
        {"result not an object", {{"result", "update"}}, false},
        {"no result", json::object(), false},
        {"not an object", json::array({1}), false},
    };
    UpdateCheckerImpl check;
    for (const Case& c : cases) {
        json reply = c.reply;
        EXPECT_EQ(check.verifyResponse(reply), c.valid) << c.name;
    }
}

TEST_F(UpdateCheckerTest, PromptWaitsForTheAnswerAndShowsOnTheSceneRunningThen) {
    answer(prompt(3, {button("Update", "update"), button("Later", "cancel")}));
    EXPECT_FALSE(UpdateChecker::showUpdateIfAny(factory())) << "no check yet";
    UpdateChecker::startCheck();
    EXPECT_FALSE(UpdateChecker::showUpdateIfAny(factory())) << "no answer yet";
    engine::Scene* later = engine::Scene::create();
    director()->replaceScene(later);
    waitForReply();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/api/checkUpdate?language=en");
    TestUpdateDialog* dialog = shownOn(later);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 500);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "New version");
    EXPECT_EQ(dialog->getMessageLabel()->getString(), "Please update");
    EXPECT_EQ(dialog->getButtonCount(), 2);
    EXPECT_EQ(dialog->getButton(0)->getText(), "Update");
    EXPECT_EQ(dialog->getButton(1)->getText(), "Later");
    EXPECT_EQ(dialog->getButton(2)->getText(), "") << "a third button of the skin stays unbound";
    EXPECT_EQ(UpdateChecker::current(), nullptr) << "the check is over";

    EXPECT_FALSE(UpdateChecker::showUpdateIfAny(factory()));
    UpdateChecker::startCheck();
    step();
    EXPECT_EQ(server.requests().size(), 1u) << "one check per process";
}

TEST_F(UpdateCheckerTest, AnswerKeptUntilAskedIsShownAtOnce) {
    answer(prompt(3, {button("OK", "cancel")}));
    UpdateChecker::startCheck();
    waitForReply();
    ASSERT_NE(UpdateChecker::current(), nullptr);
    EXPECT_TRUE(UpdateChecker::current()->hasResult());
    EXPECT_EQ(shownOn(scene()), nullptr) << "nobody asked yet";
    EXPECT_TRUE(UpdateChecker::showUpdateIfAny(factory()));
    TestUpdateDialog* dialog = shownOn(scene());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(dialog->layoutScale, 1.0f) << "laid out unscaled";
    EXPECT_FLOAT_EQ(dialog->getContent()->getScale(), 0.0f) << "the enter animation's scale is put back";
    EXPECT_FALSE(UpdateChecker::showUpdateIfAny(factory())) << "at most one prompt";
}

TEST_F(UpdateCheckerTest, PromptDuringATransitionOpensOnTheIncomingScene) {
    answer(prompt(3, {button("OK", "cancel")}));
    UpdateChecker::startCheck();
    UpdateChecker::showUpdateIfAny(factory());
    engine::Scene* incoming = engine::Scene::create();
    director()->replaceScene(engine::TransitionScene::create(30.0f, incoming));
    waitForReply();
    ASSERT_TRUE(director()->isInTransition());
    EXPECT_NE(shownOn(incoming), nullptr);
}

TEST_F(UpdateCheckerTest, FailedOrRejectedAnswersShowNothingAndAreNotRetried) {
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
    };
    const Case cases[] = {
        {"server error",
         LoopbackServer::Reply::with(500, json{{"result", prompt(3, {button("OK", "cancel")})}}.dump())},
        {"not JSON", LoopbackServer::Reply::with(200, "<html>")},
        {"rejected", LoopbackServer::Reply::with(200, json{{"result", prompt(3, {})}}.dump())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* running = freshProcess();
        server.on("GET", "/api/checkUpdate", c.reply);
        const std::size_t before = server.requests().size();
        UpdateChecker::startCheck();
        EXPECT_FALSE(UpdateChecker::showUpdateIfAny(factory()));
        waitForReply(before + 1);
        EXPECT_EQ(shownOn(running), nullptr);
        EXPECT_NE(UpdateChecker::current(), nullptr) << "still checking";
        EXPECT_FALSE(UpdateChecker::showUpdateIfAny(factory()));
    }
}

class UpdateActionTest : public UpdateCheckerTest {
protected:
    /// Shows a prompt with one button of that action and taps it once the dialog has grown.
    TestUpdateDialog* showAndTap(const json& result) {
        answer(result);
        UpdateChecker::startCheck();
        UpdateChecker::showUpdateIfAny(factory());
        waitForReply();
        TestUpdateDialog* dialog = shownOn(scene());
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        keep = dialog;
        advance(0.5f);
        tap({225, 500});
        return dialog;
    }
    engine::RefPtr<TestUpdateDialog> keep;
};

TEST_F(UpdateActionTest, UpdateOpensTheStoreAndLeavesThePromptOpen) {
    TestUpdateDialog* dialog = showAndTap(prompt(3, {button("Update", "update")}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_THAT(opened(), ElementsAre("\"market://details?id=com.vornix.blocks\""));
    EXPECT_THAT(reported, ElementsAre("0 while open"));
    EXPECT_FALSE(dialog->isDismissed());
}

TEST_F(UpdateActionTest, OpenUrlOpensTheAddressReportsThenCloses) {
    json result = prompt(3, {{{"title", "See"}, {"action", "openUrl"}, {"url", "https://example.invalid/news"}}});
    TestUpdateDialog* dialog = showAndTap(result);
    ASSERT_NE(dialog, nullptr);
    EXPECT_THAT(opened(), ElementsAre("\"https://example.invalid/news\""));
    EXPECT_THAT(reported, ElementsAre("1 while open"));
    EXPECT_TRUE(dialog->isDismissed());
}

TEST_F(UpdateActionTest, CancelClosesThenReports) {
    TestUpdateDialog* dialog = showAndTap(prompt(3, {button("Later", "cancel")}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_THAT(reported, ElementsAre("2 after close"));
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(Settings::getInt(Settings::kSkipUpdate, -1), -1);
}

TEST_F(UpdateActionTest, SkipKeepsTheIdSoTheNextProcessRefusesIt) {
    TestUpdateDialog* dialog = showAndTap(prompt(42, {button("Skip", "skip")}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Settings::getInt(Settings::kSkipUpdate, -1), 42);
    EXPECT_THAT(reported, ElementsAre("3 while open"));
    EXPECT_TRUE(dialog->isDismissed());

    keep.reset();
    engine::Scene* running = freshProcess();  // the key-value store keeps the id
    UpdateChecker::startCheck();
    UpdateChecker::showUpdateIfAny(factory());
    waitForReply(2);
    EXPECT_EQ(shownOn(running), nullptr);
}

TEST_F(UpdateActionTest, PromptWithoutAnIdSkipsWithoutKeepingAnything) {
    json result = {{"title", "Hello"}, {"buttons", {button("Skip", "skip")}}};
    TestUpdateDialog* dialog = showAndTap(result);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPromptId(), std::nullopt);
    EXPECT_EQ(dialog->getMessageLabel()->getString(), "") << "a missing message reads as empty";
    EXPECT_TRUE(dialog->isDismissed());
    EXPECT_EQ(Settings::getInt(Settings::kSkipUpdate, -1), -1);

    json odd = {{"id", 2.5}, {"buttons", {button("Skip", "skip")}}};
    auto* direct = zorvan::create<TestUpdateDialog>();
    direct->bindMessage(odd);
    EXPECT_EQ(direct->getPromptId(), std::nullopt);
    direct->bindMessage(json("not an object"));
    EXPECT_EQ(direct->getButtonCount(), 0);
}

TEST_F(UpdateActionTest, UnknownActionDoesNothing) {
    TestUpdateDialog* dialog = showAndTap(prompt(3, {button("Hm", "dance")}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(dialog->isDismissed());
}

}  // namespace
