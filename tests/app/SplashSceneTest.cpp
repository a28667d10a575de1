/*
 * Drives the splash on a stepped clock, from its first frame to the classic game or the tutorial,
 * and reads the result back from recorded Java calls, stored settings, cached textures and the
 * requests a local server received. Settings, remote switches, server replies and the account file
 * are put in place before a splash is entered. The plain fixture covers the timeline, the choice
 * of scene and the layout. The sign-in fixture adds the server, and the parameterised suite sends
 * one account state after another through the same request chain. Scene changes take stepped time,
 * so tests advance the clock before another splash replaces the running scene.
 */
#include "app/SplashScene.h"

#include "app/UpdateDialog.h"

#include "app/Fonts.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "framework/core/AppSettings.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/UpdateChecker.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/documents/TransitionCustom.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/util/ZorvanCache.h"
#include "game/classic/GameScene.h"
#include "game/classic/StateManager.h"
#include "game/classic/TutorialScene.h"
#include "host/java/DesktopFenwa.h"
#include "meta/DailyTaskManager.h"
#include "meta/Task.h"
#include "online/AccountStore.h"
#include "tests/app/AppTestFixture.h"
#include "tests/support/LoopbackServer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using nlohmann::json;
using testing_support::LoopbackServer;

class SplashSceneTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useAppSettings(R"({"base_url": ""})");
        // The tutorial starts switched off, so a test that leaves this alone ends in the classic
        // game.
        remote("enable_tutorial", 0);
        // The first launch's day, as the application's usage tracker records it before the splash: no login
        // gift opens over the first classic scene.
        Settings::set(Settings::kFirstLaunchTime, static_cast<int>(kStartWallTime));
    }
    // The client stops before the base fixture is taken down, so no reply arrives in a
    // half-dismantled application. In the sign-in fixture it also stops before the server, a
    // member that lives until the fixture's destructor.
    void TearDown() override {
        engine::HttpClient::shutdownIfRunning();
        AppTest::TearDown();
    }
    static void remote(const std::string& key, int value) {
        host::DesktopFenwa::shared()->remoteConfig().set(key, value);
    }
    /// A splash entered as the running scene with no time passed.
    SplashScene* enterSplash() {
        SplashScene* splash = zorvan::replaceSceneWithoutAnim<SplashScene>();
        EXPECT_NE(splash, nullptr);
        // A step of zero seconds makes the replacement take effect without moving the splash's
        // timeline, so callers count their times from 0.
        step(0.0f);
        EXPECT_EQ(director()->getRunningScene(), splash);
        // The pointer is not an owning one. A caller that still asks the splash something after
        // the switch has to hold it in a RefPtr.
        return splash;
    }
    /// The scene that runs, or the one a transition leads to, once the change is through.
    engine::Scene* sceneAfterTheSwitch() {
        // Three seconds cover both the 1.2 s a fresh splash waits and the transition that follows,
        // so the result is the scene itself and not the transition.
        advance(3.0f);
        return director()->getRunningScene();
    }
};

TEST_F(SplashSceneTest, TheTimelineAsksForNotificationsAtHalfASecondAndSwitchesOnceAtTheFirstTick) {
    // The tasks are refreshed before the first one is taken. The test keeps that object, so its
    // progress can be compared before and after the switch.
    DailyTaskManager::shared()->checkDailyTaskRefresh();
    const engine::RefPtr<Task> login = DailyTaskManager::shared()->getTasks().at(0);
    ASSERT_EQ(login->getData().type, 0) << "the first task counts logins";
    // Held by reference because isScheduled is asked after the tick that starts the scene change.
    engine::RefPtr<SplashScene> splash = enterSplash();

    step(0.49f);
    EXPECT_TRUE(java.callsOf("requestNotificationPermission").empty()) << "0.49 s";
    step(0.01f);
    EXPECT_EQ(java.callsOf("requestNotificationPermission").size(), 1u) << "0.5 s";
    // The steps add up: 0.49 + 0.01 + 0.69 = 1.19 s, a hundredth short of the tick, so neither the
    // consent call nor the login progress may have happened yet.
    step(0.69f);
    EXPECT_EQ(director()->getRunningScene(), splash.get()) << "1.19 s";
    EXPECT_TRUE(java.callsOf("enableShowGdpr").empty());
    EXPECT_EQ(login->getProgress(), 0);

    step(0.01f);  // the first "load_resources" tick
    // The consent call, the login count and the end of the schedule belong to one tick. If the
    // schedule stayed, later ticks would count the login and change the scene again.
    EXPECT_EQ(java.callsOf("enableShowGdpr").size(), 1u);
    EXPECT_EQ(login->getProgress(), 1);
    EXPECT_FALSE(splash->isScheduled("load_resources"));
    // The change requested in the tick is looked for after one more step, when the director runs
    // the transition.
    step();
    auto* change = dynamic_cast<zorvan::TransitionCustom*>(director()->getRunningScene());
    ASSERT_NE(change, nullptr) << "the classic game comes through a custom transition";
    EXPECT_NE(dynamic_cast<GameScene*>(change->getInScene()), nullptr);

    // The incoming scene is remembered by address, so a second change to another GameScene would
    // show up as a different object once the transition is over.
    engine::Scene* game = change->getInScene();
    advance(3.8f);  // to 5 s
    EXPECT_EQ(director()->getRunningScene(), game) << "one change only";
    EXPECT_EQ(java.callsOf("enableShowGdpr").size(), 1u);
    EXPECT_EQ(login->getProgress(), 1);
    EXPECT_EQ(java.callsOf("requestNotificationPermission").size(), 1u);
}

TEST_F(SplashSceneTest, TheFirstUseAndTheTutorialSwitchChooseTheNextScene) {
    struct Row {
        // An empty optional leaves the setting unwritten, which is not the same as storing false:
        // absent counts as a first use.
        std::optional<bool> first;
        int tutorial;
        bool expectTutorial;
        std::optional<bool> termsAfter;
    };
    // Only an absent flag together with the switch set to 1 leads to the tutorial. The third row
    // is a returning player: the switch is ignored and the terms are stored as accepted.
    const Row rows[] = {
        {std::nullopt, 1, true, std::nullopt},
        {std::nullopt, 0, false, std::nullopt},
        {false, 1, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "first " << (row.first ? (*row.first ? "true" : "false") : "absent")
                                          << ", tutorial " << row.tutorial);
        // Each splash stores the first-use flag as false, so without clearing, the second row
        // would no longer start with it absent.
        Settings::clearAllData();
        if (row.first)
            Settings::set(Settings::kFirstUse, *row.first);
        remote("enable_tutorial", row.tutorial);
        enterSplash();
        // 1.25 s is just past the tick at 1.2 s: the tutorial already runs by itself, while the
        // classic game is still inside its transition.
        advance(1.25f);
        engine::Scene* next = director()->getRunningScene();
        if (row.expectTutorial) {
            EXPECT_NE(dynamic_cast<TutorialScene*>(next), nullptr) << "the tutorial comes without a transition";
        } else {
            auto* change = dynamic_cast<zorvan::TransitionCustom*>(next);
            ASSERT_NE(change, nullptr);
            EXPECT_NE(dynamic_cast<GameScene*>(change->getInScene()), nullptr);
            EXPECT_EQ(dynamic_cast<TutorialScene*>(change->getInScene()), nullptr);
        }
        // The default is true, so a false result proves that the splash wrote the flag.
        EXPECT_FALSE(Settings::getBool(Settings::kFirstUse, true));
        // Reading with both defaults tells stored from absent. A stored value comes back the same
        // twice, while an absent one gives true and then false, which differ.
        const bool termsStored =
            Settings::getBool(Settings::kAcceptPrivacy, true) == Settings::getBool(Settings::kAcceptPrivacy, false);
        EXPECT_EQ(termsStored, row.termsAfter.has_value());
        if (row.termsAfter) {
            EXPECT_EQ(Settings::getBool(Settings::kAcceptPrivacy, false), *row.termsAfter);
        }
        // Lets a running transition finish before the next row replaces the scene.
        advance(2.0f);
    }
    // After the row "absent, 0" "first" is false: a later start goes to the classic game whatever the switch.
    Settings::clearAllData();
    remote("enable_tutorial", 0);
    enterSplash();
    advance(1.25f);
    // The switch is turned on only after the first splash has made its choice at 1.2 s, so only
    // the second splash can see it.
    remote("enable_tutorial", 1);
    advance(2.0f);
    enterSplash();
    advance(1.25f);
    auto* change = dynamic_cast<zorvan::TransitionCustom*>(director()->getRunningScene());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(dynamic_cast<TutorialScene*>(change->getInScene()), nullptr);
}

TEST_F(SplashSceneTest, TheLinksSitUnderTheContentAndTheirLineFollowsTheFont) {
    // The underline's height depends on the language: it lies at 0 for language 0 and at -0.3 of
    // the label's height for language 7. A label 40 high would have its line at -12 there.
    for (int lang : {0, 7}) {
        SCOPED_TRACE(lang);
        zorvan::setLang(lang);
        java.clear();
        SplashScene* splash = enterSplash();
        engine::Node* content = zorvan::findChildById(splash, "content");
        ASSERT_NE(content, nullptr);
        const engine::Size size = content->getContentSize();
        struct Link {
            const char* id;
            float x;
            const char* setting;
        };
        for (const Link& link : {Link{"btn_privacy", -201.0f, "privacy_url"}, Link{"btn_term", 201.0f, "terms_url"}}) {
            SCOPED_TRACE(link.id);
            auto* button = zorvan::findChildById<zorvan::FlatButton>(content, link.id);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getParent(), content);
            // Positions are measured from the centre of the content: the links sit 201 to the left
            // and to the right of it and 614 below.
            EXPECT_FLOAT_EQ(button->getPositionX() - size.width / 2, link.x);
            EXPECT_FLOAT_EQ(button->getPositionY() - size.height / 2, -614.0f);
            engine::Label* label = button->getLabel();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 255, 255));
            auto* line = zorvan::findChildById<engine::DrawNode>(button, "underline");
            ASSERT_NE(line, nullptr);
            const float k = lang == 0 ? 0.0f : -0.3f;
            // One primitive with two points means a single straight line; the checks below want it
            // level and as wide as the label.
            ASSERT_EQ(line->getPrimitives().size(), 1u);
            const auto& points = line->getPrimitives().front().points;
            ASSERT_EQ(points.size(), 2u);
            EXPECT_FLOAT_EQ(points[0].y, k * label->getContentSize().height);
            EXPECT_FLOAT_EQ(points[1].y, k * label->getContentSize().height);
            EXPECT_FLOAT_EQ(points[0].x, 0.0f);
            EXPECT_FLOAT_EQ(points[1].x, label->getContentSize().width);
            EXPECT_FLOAT_EQ(line->getLineWidth(), 2.0f);
            // Earlier calls are dropped so that the link opened by this tap is the only one in the
            // list.
            java.clear();
            tap(button);
            EXPECT_EQ(openedLinks(), std::vector<std::string>{zorvan::AppSettings::shared()->getString(link.setting)});
        }
        // The splash reaches its switch here, before the next language enters a new one. The node
        // pointers taken above are not used after this.
        advance(2.0f);
    }
}

TEST_F(SplashSceneTest, TheSharedResourcesAreLoadedInInitAndTheTitleTextureLeavesAtTheSwitch) {
    SplashScene* splash = enterSplash();
    // No time has passed since the scene was entered, so the loading cannot have waited for a
    // timer tick.
    EXPECT_TRUE(splash->isResLoaded());
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    for (const char* frame : {"blocks/block_1_nor.png", "dialog/bg.png", "artword/text_play_en.png"})
        EXPECT_TRUE(frames->hasSpriteFrame(frame)) << frame;
    const auto* pool = ZorvanCache::getCache(ZorvanCache::Type::Particle)->getEntry("particle/gold_light.plist");
    ASSERT_NE(pool, nullptr);
    std::size_t free = 0;
    // A pooled node without a parent is one that nobody is using, so this counts the particles
    // still free to be taken.
    for (std::size_t i = 0; i < pool->size(); ++i) free += pool->at(i)->getParent() == nullptr ? 1 : 0;
    EXPECT_EQ(free, 3u);
    EXPECT_NE(engine::TextureCache::shared()->getTextureForKey(SplashScene::kTitleTexture), nullptr);

    // 1.2 s reaches the tick and the extra step carries out the change; the title's texture was
    // still in the cache before this and has to be gone from it afterwards.
    advance(1.2f);
    step();
    EXPECT_EQ(engine::TextureCache::shared()->getTextureForKey(SplashScene::kTitleTexture), nullptr);
    // The outgoing splash still draws its title through the transition, from a texture that stays alive.
    ASSERT_NE(dynamic_cast<zorvan::TransitionCustom*>(director()->getRunningScene()), nullptr);
    stepFrames(20);
    advance(2.0f);
}

class SplashSignInTest : public SplashSceneTest {
protected:
    void SetUp() override {
        SplashSceneTest::SetUp();
        // Has to follow the base SetUp, which writes a base_url of its own; the other way round
        // the server's address would be overwritten.
        useGameServer(server.baseUrl());
    }
    // Writes the account as MessagePack to the store's own file and makes the shared store read it
    // again, since the store may already hold earlier data. Call it before the splash is entered.
    // The ASSERT inside leaves only this helper, not the calling test.
    void writeAccount(const json& account) {
        const auto bytes = json::to_msgpack(account);
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(
            engine::Data(bytes.data(), bytes.size()), (writableDir() / AccountStore::kAccountFile).string()));
        AccountStore::shared()->loadData();
    }
    /// Steps (with the network's threads given time) until `count` requests came and no more follow.
    std::vector<std::string> requestsAfter(std::size_t count) {
        // The count is the total since the fixture was created, not since the last call. The wait
        // ends after 2000 rounds, at least 4 s of real time, without failing by itself; the
        // caller's comparison then reports the short list.
        for (int i = 0; i < 2000 && server.requests().size() < count; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Sixty more rounds, at least 120 ms, give a surplus request time to arrive and appear in
        // the list.
        for (int i = 0; i < 60; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::vector<std::string> seen;
        for (const auto& request : server.requests()) seen.push_back(request.method + " " + request.target);
        return seen;
    }
    // Requests pile up here across all splashes of one test. Each test gets a new fixture and so
    // starts with an empty list.
    LoopbackServer server;
};

struct ChainCase {
    const char* name;
    const char* account;  // the account file as JSON text; "" for none
    int registerStatus;
    int syncStatus;
    // The expected requests. The first and last entries also decide which order checks the test
    // makes.
    std::vector<std::string> requests;
};

// Has to stay above the table: both are initialised at run time in the order they are written, and
// the table copies this string.
const std::string kCheck = "GET /api/checkUpdate?language=en";

// A missing token puts a registration first, and a failed one ends the chain. An account of type 1
// adds a sync, which is followed by an upload only if it was answered with 200.
const ChainCase kChainCases[] = {
    {"TokenStoredGuest", R"({"id": 5, "token": "tk", "type": 0})", 200, 200, {kCheck}},
    {"NoTokenRegister200", "", 200, 200, {"POST /api/user/register", kCheck}},
    {"NoTokenRegister500", "", 500, 200, {"POST /api/user/register"}},
    {"BoundAccountSync200",
     R"({"id": 5, "token": "tk", "type": 1})",
     200,
     200,
     {kCheck, "GET /api/accountData", "POST /api/accountData/force"}},
    {"BoundAccountSync500", R"({"id": 5, "token": "tk", "type": 1})", 200, 500, {kCheck, "GET /api/accountData"}},
};

class SplashChainTest : public SplashSignInTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(SplashChainTest, TheRequestsFollowTheAccount) {
    const ChainCase& c = GetParam();
    // All four routes get a reply in every case, so a request that the case does not expect is
    // answered too and shows up in the comparison.
    server.on("POST", "/api/user/register",
              LoopbackServer::Reply::with(c.registerStatus, R"({"id": 9, "token": "new", "type": 0})"));
    server.on("GET", "/api/checkUpdate", LoopbackServer::Reply::with(200, R"({"code": 0})"));
    server.on("GET", "/api/accountData",
              LoopbackServer::Reply::with(c.syncStatus, R"({"data": {"allBest": 4200, "record": {}}})"));
    server.on("POST", "/api/accountData/force", LoopbackServer::Reply::with(200, "{}"));
    // An empty text means no account file is written, which is how the two NoToken cases start.
    if (*c.account)
        writeAccount(json::parse(c.account));
    enterSplash();
    // The update check and the sync start in the same reply's callback and race to the server, so the table
    // is compared as a set; the order that matters follows from the chain (no check before the registration
    // answered, no upload before the sync answered), and only those requests are the table's.
    std::vector<std::string> seen = requestsAfter(c.requests.size());
    // front() and back() below need at least one element, so the test stops here if nothing
    // arrived.
    ASSERT_FALSE(seen.empty());
    if (c.requests.front() == "POST /api/user/register") {
        EXPECT_EQ(seen.front(), c.requests.front());
    }
    if (c.requests.back() == "POST /api/accountData/force") {
        EXPECT_EQ(seen.back(), c.requests.back());
    }
    std::vector<std::string> expected = c.requests;
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    // The replies came after the classic scene took over; the merged best is there all the same.
    if (c.syncStatus == 200 && json::parse(*c.account ? c.account : "{}").value("type", 0) == 1) {
        // Only BoundAccountSync200 gets here: its reply carries an allBest of 4200, which has to
        // reach the game's own state.
        EXPECT_EQ(StateManager::shared()->getBestOfAllTime(), 4200);
    }
    // The classic game comes in every case, also when the registration or the sync failed.
    EXPECT_NE(dynamic_cast<GameScene*>(sceneAfterTheSwitch()), nullptr);
}

// The name field becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Accounts, SplashChainTest, ::testing::ValuesIn(kChainCases),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(SplashSignInTest, ASecondSplashRegistersAgainWithoutASecondUpdateCheck) {
    server.on("POST", "/api/user/register", LoopbackServer::Reply::with(500, "{}"));
    enterSplash();
    // Comparing the whole list also shows that no update check follows a failed registration.
    EXPECT_EQ(requestsAfter(1), std::vector<std::string>{"POST /api/user/register"});
    server.on("POST", "/api/user/register", LoopbackServer::Reply::with(200, R"({"id": 9, "token": "new"})"));
    server.on("GET", "/api/checkUpdate", LoopbackServer::Reply::with(200, R"({"code": 0})"));
    enterSplash();
    // Three in total: the failed registration of the first splash, then the registration and the
    // check of the second.
    const auto afterSecond = requestsAfter(3);
    ASSERT_EQ(afterSecond.size(), 3u);
    EXPECT_EQ(afterSecond[1], "POST /api/user/register");
    EXPECT_EQ(afterSecond[2], "GET /api/checkUpdate?language=en");
    server.on("POST", "/api/user/register", LoopbackServer::Reply::with(200, R"({"id": 9, "token": "new"})"));
    // The second splash left a token behind. Clearing the store and loading an empty account makes
    // the third one register again.
    AccountStore::shared()->clearData();
    writeAccount(json::object());
    enterSplash();
    const auto afterThird = requestsAfter(4);
    ASSERT_EQ(afterThird.size(), 4u) << "no second update check in one process";
    EXPECT_EQ(afterThird[3], "POST /api/user/register");
}

// The whole way of an update prompt: the splash's check fetches it from the server, the first classic scene's
// entry shows it, a later classic scene does not, and its buttons do what the answer says.
TEST_F(SplashSignInTest, TheUpdateTheSplashFetchedIsShownOnceOverTheFirstClassicScene) {
    server.on("GET", "/api/checkUpdate",
              LoopbackServer::Reply::with(200, R"({"result": {"id": 12, "title": "Version 2", "msg": "New boards.",
                  "buttons": [{"title": "Update", "action": "update"}, {"title": "Not now", "action": "skip"}]}})"));
    // A stored token and type 0 keep the chain to the single update check.
    writeAccount({{"id", 5}, {"token", "tk"}, {"type", 0}});
    loadSharedSheets();
    enterSplash();
    EXPECT_EQ(requestsAfter(1), std::vector<std::string>{kCheck});

    auto* game = dynamic_cast<GameScene*>(sceneAfterTheSwitch());
    ASSERT_NE(game, nullptr);
    std::vector<UpdateDialog*> prompts;
    for (engine::Node* child : game->getChildren()) {
        if (auto* prompt = dynamic_cast<UpdateDialog*>(child)) {
            EXPECT_EQ(prompt->getLocalZOrder(), 500);
            prompts.push_back(prompt);
        }
    }
    ASSERT_EQ(prompts.size(), 1u);
    // Held by reference because the prompt leaves its scene below and is still asked for its
    // parent afterwards.
    engine::RefPtr<UpdateDialog> prompt(prompts.front());
    EXPECT_EQ(prompt->getTitleLabel()->getString(), "Version 2");
    EXPECT_EQ(prompt->getMessageLabel()->getString(), "New boards.");

    advance(0.5f);
    engine::Node* content = prompt->getContent();
    // The buttons carry their index in the message as their tag.
    tap(content->getChildByTag(0));  // "Update"
    advance(0.5f);
    EXPECT_EQ(openedLinks(), std::vector<std::string>{"market://details?id=" + fenwa::getPackage()});
    EXPECT_EQ(prompt->getParent(), game) << "the market opens over the prompt, which stays";
    advance(0.6f);
    tap(content->getChildByTag(1));  // "Not now"
    advance(1.0f);
    // The stored number is the id of the skipped message; -1 would mean that nothing was written.
    EXPECT_EQ(Settings::getInt(Settings::kSkipUpdate, -1), 12);
    EXPECT_EQ(prompt->getParent(), nullptr);

    // A second classic scene in the same process asks again, and nothing is left to show.
    GameScene* again = zorvan::replaceSceneWithoutAnim<GameScene>();
    ASSERT_NE(again, nullptr);
    advance(1.0f);
    ASSERT_EQ(director()->getRunningScene(), again);
    for (engine::Node* child : again->getChildren()) EXPECT_EQ(dynamic_cast<UpdateDialog*>(child), nullptr);
}

}  // namespace
