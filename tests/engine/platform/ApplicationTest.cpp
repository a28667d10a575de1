/*
 * Checks the state that the platform layer shares across the process: the current application, the
 * device facts and the performance hint manager. Constructing an Application makes it the shared
 * instance, and launching and background changes then call its overrides in a fixed order. The
 * later tests replace shared values and use Director::resetForTest() to bring back the defaults,
 * so that no test sees what another one set.
 */
#include "engine/platform/Application.h"

#include "engine/platform/Device.h"
#include "engine/platform/PerformanceHintManager.h"
#include "tests/support/EngineTest.h"

#include <memory>

namespace {

using engine::Application;
using testing_support::EngineTest;

class CountingApplication : public Application {
public:
    void initGLContextAttrs() override {
        events.push_back("attrs");
        // The fifth, sixth and last values are the depth bits, stencil bits and multisampling
        // count that the life cycle test reads back.
        setGLContextAttrs({8, 8, 8, 8, 24, 8, 0});
    }
    bool onLaunch() override {
        events.push_back("launch");
        return true;
    }
    void onEnterBackground() override { events.push_back("background"); }
    void onEnterForeground() override { events.push_back("foreground"); }
    std::vector<std::string> events;
};

class ApplicationTest : public EngineTest {};

TEST_F(ApplicationTest, LifeCycleRunsInTheEnginesOrder) {
    // The constructor alone registers the instance; launch() is not needed for getInstance() to
    // find it.
    CountingApplication app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_TRUE(app.launch());
    // Has to come before the second launch, since it announces the check failure which that call
    // triggers.
    expectCheckFailure("Application: already launched");
    EXPECT_FALSE(app.launch());  // once per launch
    app.enterBackground();
    app.enterBackground();  // already there
    app.enterForeground();
    // Repeated requests leave no trace: two launches give one "launch", and two background calls
    // give one "background". The attributes are asked for before onLaunch runs.
    EXPECT_EQ(app.events, (std::vector<std::string>{"attrs", "launch", "background", "foreground"}));
    auto attrs = Application::getGLContextAttrs();
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST_F(ApplicationTest, ReplacingTheApplicationLeavesExactlyTheNewOneShared) {
    // The start hook: build the new instance into the owner, then destroy the previous one.
    std::unique_ptr<Application> owner = std::make_unique<CountingApplication>();
    Application* first = owner.get();
    EXPECT_EQ(Application::getInstance(), first);
    // For a moment both instances exist, and the newer one is already shared. Destroying the older
    // one must therefore clear the shared pointer only if it still points to itself.
    std::unique_ptr<Application> previous = std::exchange(owner, std::make_unique<CountingApplication>());
    previous.reset();
    EXPECT_EQ(Application::getInstance(), owner.get());
    // Now the shared instance itself goes away, so the pointer has to become null rather than
    // dangle.
    owner.reset();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ApplicationTest, DeviceFactsAreSettableAndReset) {
    EXPECT_EQ(engine::Device::getLanguageCode(), "en");
    engine::Device::setLanguageCode("zh");
    engine::Device::setLocale("zh_TW_#Hant");
    engine::Device::setDPI(320.0f);
    EXPECT_EQ(engine::Device::getLanguageCode(), "zh");
    EXPECT_EQ(engine::Device::getLocale(), "zh_TW_#Hant");
    EXPECT_EQ(engine::Device::getDPI(), 320.0f);
    // The reset reaches the device facts too, although they are set through Device and not through
    // the director.
    engine::Director::resetForTest();
    EXPECT_EQ(engine::Device::getLanguageCode(), "en");
    EXPECT_EQ(engine::Device::getLocale(), "en_US");
}

TEST_F(ApplicationTest, PerformanceHintsAreUnavailableOnADesktopAndFakeable) {
    auto* manager = engine::PerformanceHintManager::shared();
    EXPECT_FALSE(manager->isAvailable());
    // Without support the manager answers with a null session, so callers have to test the result
    // before using it.
    EXPECT_EQ(manager->createSession(1, 300000), nullptr);

    struct Log {
        std::vector<std::string> calls;
    };
    // The log is shared by the test, the fake manager and the session, so it can be read whichever
    // of them is destroyed first.
    auto log = std::make_shared<Log>();
    struct FakeSession : engine::PerformanceHintSession {
        explicit FakeSession(std::shared_ptr<Log> l) : log(std::move(l)) {}
        void reportActualWorkDuration(std::int64_t ns) override {
            log->calls.push_back("report " + std::to_string(ns));
        }
        void updateTargetWorkDuration(std::int64_t ns) override {
            log->calls.push_back("target " + std::to_string(ns));
        }
        std::shared_ptr<Log> log;
    };
    struct FakeManager : engine::PerformanceHintManager {
        explicit FakeManager(std::shared_ptr<Log> l) : log(std::move(l)) {}
        bool isAvailable() const override { return true; }
        std::unique_ptr<engine::PerformanceHintSession> createSession(int type, std::int64_t target) override {
            log->calls.push_back("session " + std::to_string(type) + " " + std::to_string(target));
            return std::make_unique<FakeSession>(log);
        }
        std::shared_ptr<Log> log;
    };
    // Ownership moves to the shared slot here; from now on the test reaches the fake only through
    // shared().
    engine::PerformanceHintManager::setShared(std::make_unique<FakeManager>(log));
    auto session = engine::PerformanceHintManager::shared()->createSession(1, 300000);
    ASSERT_NE(session, nullptr);
    session->reportActualWorkDuration(1200);
    session->updateTargetWorkDuration(1200);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"session 1 300000", "report 1200", "target 1200"}));
    // The session came from the fake manager, so it is released before the reset puts the
    // unavailable one back.
    session.reset();
    engine::Director::resetForTest();
    EXPECT_FALSE(engine::PerformanceHintManager::shared()->isAvailable());
}

}  // namespace
