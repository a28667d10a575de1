// The in-game menu over a running classic game: its results as the game acts on them, and a language change
// that rebuilds the game under it.
#include "app/HomeScene.h"
#include "app/LanguageList.h"
#include "app/MenuDialog.h"
#include "app/SkinManager.h"
#include "app/YesNoConfirmDialog.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/ui/ListView.h"
#include "framework/ui/documents/TransitionCustom.h"
#include "game/board/Shape.h"
#include "game/fallingblock/DropScene.h"
#include "tests/game/classic/GameSceneFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace {

// Returns the first direct child of type T, or null, also for a null scene. Dialogs are direct
// children of the scene they open on, so deeper levels are not searched.
template <class T>
T* onScene(engine::Node* scene) {
    if (!scene)
        return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

class MenuOverGameTest : public classic_test::GameSceneTest {
protected:
    /// A running game with one piece placed (score 1, cell 22 filled) and the menu open over it.
    MenuDialog* openMenuOverAGame() {
        game = startGame();
        if (!game)
            return nullptr;
        // One piece per slot: one block in slot 0, two in slot 1 and three in slot 2. Slot 0 is
        // used up by the drop below, which leaves slots 1 and 2 for later checks.
        setTray(game, {"1", "11", "111"});
        dropPiece(game, 0, 2, 2);
        advance(0.5f);
        tapOn(zorvan::findChildById(game, "btn_menu"));
        advance(0.6f);
        return onScene<MenuDialog>(game);
    }
    // A null dialog or a missing button fails here by name. The fatal check ends this helper and
    // not the test that called it.
    void tapButton(zorvan::DialogBase* dialog, const char* id) {
        engine::Node* button = dialog ? zorvan::findChildById(dialog->getContent(), id) : nullptr;
        ASSERT_NE(button, nullptr) << id;
        tapOn(button);
    }
    /// The game takes a drag again: the two-block piece lands on row 6 and scores.
    void expectTheGameGoesOn() {
        ASSERT_EQ(running(), game);
        EXPECT_EQ(zorvan::DialogBase::getShowingCount(), 0);
        // Read before the drop, because the check is on the gain: two blocks add 2.
        const int score = game->getScore();
        // The arguments are slot, column and row, and cells are numbered row * 10 + column: column
        // 4 on row 6 is cell 64, and the second block fills 65. A menu still taking touches would
        // stop this drag.
        dropPiece(game, 1, 4, 6);
        advance(0.5f);
        EXPECT_TRUE(game->getBoard().isFilled(64));
        EXPECT_TRUE(game->getBoard().isFilled(65));
        EXPECT_EQ(game->getScore(), score + 2);
    }

    // Set by openMenuOverAGame() and not owned here; a test that replaces the scene takes its own
    // reference before using the pointer afterwards.
    GameScene* game = nullptr;
};

// What the game is expected to do once the menu has reported, or has closed without a result.
enum class Then { kHome, kGoesOn, kFreshGame, kFallingBlocks };

struct ResultCase {
    const char* name;
    std::vector<const char*> clicks;  // in the menu, then in the replay question ("back": its back key)
    const char* event;
    Then then;
    // Makes GoogleTest print the case's name in messages instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const ResultCase& c) { return out << c.name; }
};

class MenuResultTest : public MenuOverGameTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(MenuResultTest, TheGameActsOnWhatTheMenuReports) {
    const ResultCase& c = GetParam();
    engine::RefPtr<MenuDialog> menu(openMenuOverAGame());
    ASSERT_NE(menu, nullptr);
    const engine::RefPtr<GameScene> old(game);  // so a new scene cannot take its address
    tapButton(menu.get(), c.clicks[0]);
    if (c.clicks.size() > 1) {
        advance(0.6f);
        auto* question = onScene<YesNoConfirmDialog>(game);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getQuestion(), "Replay This Game?");
        // The word "back" is no button id; it stands for the key, sent as press and release.
        if (std::string(c.clicks[1]) == "back") {
            dispatcher()->injectKeyPressed(engine::KeyCode::Back);
            dispatcher()->injectKeyReleased(engine::KeyCode::Back);
            step();
        } else {
            tapButton(question, c.clicks[1]);
        }
    }
    // Both events are counted in every case, so one sent by the wrong button fails too; a null
    // event expects 0 of each.
    for (const char* event : {"Menu_home", "Menu_restart"})
        EXPECT_EQ(countEvent(event), c.event && std::string(c.event) == event ? 1 : 0) << event;

    switch (c.then) {
        case Then::kHome: {
            // "trans/home_game": the game slides out to the right over the home scene, which takes over at 0.4 s.
            step();
            ASSERT_NE(dynamic_cast<zorvan::TransitionCustom*>(director()->getRunningScene()), nullptr);
            // Half of the 0.4 s: the game has already moved to the right, but the home scene is
            // not yet a child of the transition.
            advance(0.2f);
            EXPECT_GT(game->getPositionX(), 0.0f);
            EXPECT_EQ(onScene<HomeScene>(director()->getRunningScene()), nullptr);
            // Up to 0.3 s more reaches 0.5 s in all, just past the moment when the home scene
            // takes over.
            ASSERT_TRUE(stepUntil(
                [] { return dynamic_cast<HomeScene*>(engine::Director::shared()->getRunningScene()); }, 0.3f));
            // Entry 22 is the cell filled by the first piece, so the file holds this game and not
            // an empty board.
            EXPECT_TRUE(savedFile()["fid"][22].get<bool>()) << "the game was saved before leaving";
            break;
        }
        case Then::kGoesOn:
            // Lets the closing animation end, since the drag that follows needs a board with no
            // dialog above it.
            advance(1.0f);
            EXPECT_EQ(menu->getParent(), nullptr);
            expectTheGameGoesOn();
            break;
        case Then::kFreshGame: {
            // There may be no current game while the scenes change, so null is ruled out before
            // the comparison with the old one.
            ASSERT_TRUE(stepUntil([&] { return GameScene::getCurrent() && GameScene::getCurrent() != game; }, 5.0f));
            step();
            GameScene* fresh = GameScene::getCurrent();
            EXPECT_EQ(running(), fresh);
            EXPECT_EQ(fresh->getScore(), 0);
            for (int i = 0; i < GameScene::kCellCount; ++i) EXPECT_FALSE(fresh->getBoard().isFilled(i)) << i;
            // This event comes from the game and is separate from the menu's own Menu_restart.
            EXPECT_EQ(countEvent("Game_menu_replay"), 1);
            break;
        }
        case Then::kFallingBlocks: {
            step();
            EXPECT_NE(dynamic_cast<DropScene*>(director()->getRunningScene()), nullptr);
            EXPECT_EQ(zorvan::SceneStack::globalStack.size(), 1u) << "the classic state waits on the stack";
            // The classic scene is gone at this point and lives on as a saved state alone.
            EXPECT_EQ(GameScene::getCurrent(), nullptr);
            // The back key leaves the falling-block scene, and the state on the stack is turned
            // into a scene again over the next two frames.
            dispatcher()->injectKeyReleased(engine::KeyCode::Back);
            step();
            step();
            GameScene* rebuilt = running();
            ASSERT_NE(rebuilt, nullptr);
            EXPECT_NE(rebuilt, game);
            // A fresh game would have score 0; score 1 and the filled cell 22 show that the board
            // came from the saved state.
            EXPECT_EQ(rebuilt->getScore(), 1);
            EXPECT_TRUE(rebuilt->getBoard().isFilled(22));
            // Going back takes the state off the stack, so it cannot be restored a second time.
            EXPECT_TRUE(zorvan::SceneStack::globalStack.empty());
            break;
        }
    }
}

// The lambda at the end names each test after its case, so a failure reads as ReplayYes or Drop
// and not as a number.
INSTANTIATE_TEST_SUITE_P(
    Items, MenuResultTest,
    testing::Values(ResultCase{"Home", {"btn_home"}, "Menu_home", Then::kHome},
                    ResultCase{"Play", {"btn_play"}, nullptr, Then::kGoesOn},
                    ResultCase{"ReplayYes", {"btn_replay", "btn_yes"}, "Menu_restart", Then::kFreshGame},
                    ResultCase{"ReplayCancel", {"btn_replay", "btn_cancel"}, nullptr, Then::kGoesOn},
                    ResultCase{"ReplayBackKey", {"btn_replay", "back"}, nullptr, Then::kGoesOn},
                    ResultCase{"Drop", {"btn_drop"}, nullptr, Then::kFallingBlocks}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST_F(MenuOverGameTest, AnotherLanguageRebuildsTheGameFromItsSavedStateInTheNewLanguage) {
    // The shipped Russian table names no record; a table of the test's own does.
    const std::filesystem::path tables = writableDir() / "tables";
    std::filesystem::create_directories(tables / "i18n");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // table is read.
    std::ofstream(tables / "i18n" / "ru.json") << R"({"ALL TIME": "Лучший счёт"})";
    zorvan::setExtraStringTableDir(tables.string());
    // No art sheet is loaded by this fixture; loading the one for the present language first makes
    // the later check for the Russian sheet a real switch.
    ASSERT_EQ(SkinManager::getLoadedArtWord(), "");
    SkinManager::reloadArtWord();

    engine::RefPtr<MenuDialog> menu(openMenuOverAGame());
    ASSERT_NE(menu, nullptr);
    // Keeps the old scene alive, so the new one cannot get the same address and the pointer
    // comparison below is sound.
    const engine::RefPtr<GameScene> old(game);
    const std::string recordBefore = zorvan::findChildById<engine::Label>(game, "label_record")->getString();
    ASSERT_EQ(recordBefore, "All-Time Best");
    EXPECT_EQ(countEvent("Game_enter"), 1);
    tapButton(menu.get(), "btn_lang");
    advance(0.6f);
    auto* list = onScene<LanguageList>(game);
    ASSERT_NE(list, nullptr);
    const std::vector<int>& langs = zorvan::getSupportedLangs();
    // The list's rows follow the order of the supported languages, so the position of id 7 here is
    // also the index of its row.
    const auto russian = std::find(langs.begin(), langs.end(), 7);
    ASSERT_NE(russian, langs.end());
    engine::Node* row = list->getListView()->getItem(static_cast<std::size_t>(russian - langs.begin()));
    tapOn(row);

    // Checked before any frame is stepped: storing the language, closing the menu and loading the
    // art all happen within the tap.
    EXPECT_EQ(engine::KeyValueStore::shared()->getInt("lang", -1), 7);
    EXPECT_TRUE(menu->isDismissed()) << "the menu heard 1 and closed";
    EXPECT_EQ(SkinManager::getLoadedArtWord(), "res/artword_ru.plist");
    // The rebuild of the scene takes effect with this frame.
    step();
    GameScene* rebuilt = running();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, game);
    EXPECT_EQ(GameScene::getCurrent(), rebuilt);
    EXPECT_EQ(rebuilt->getScore(), 1);
    EXPECT_TRUE(rebuilt->getBoard().isFilled(22));
    // The board holds the game's data and the cell is what is drawn from it; both must have been
    // restored.
    EXPECT_TRUE(rebuilt->getCell(22)->isFilled());
    step();
    // Slot 0 was emptied by the first drop, so the remaining two pieces are the ones that must be
    // back in the tray.
    for (int slot : {1, 2}) {
        Shape* piece = rebuilt->getDrawer()->getShapeByIndex(slot);
        ASSERT_NE(piece, nullptr) << slot;
        EXPECT_TRUE(piece->isVisible()) << slot;
    }
    EXPECT_EQ(zorvan::findChildById<engine::Label>(rebuilt, "label_record")->getString(), "Лучший счёт");
    // Neither dialog is part of the saved state, so the new scene starts without them and the
    // count of showing dialogs is back to 0.
    EXPECT_EQ(onScene<MenuDialog>(rebuilt), nullptr);
    EXPECT_EQ(onScene<LanguageList>(rebuilt), nullptr);
    EXPECT_EQ(zorvan::DialogBase::getShowingCount(), 0);
    EXPECT_EQ(countEvent("Game_enter"), 2) << "the rebuilt scene enters again";
    zorvan::setExtraStringTableDir("");
}

TEST_F(MenuOverGameTest, TheMenuAndHowToPlayOverTheGameAsThePlayerSeesThem) {
    MenuDialog* menu = openMenuOverAGame();
    ASSERT_NE(menu, nullptr);
    shot("menu_over_game.png");
    tapButton(menu, "btn_learn");
    // Allows the how-to-play view to open fully before the second picture is taken.
    advance(1.5f);
    shot("how_to_play_over_game.png");
}

}  // namespace
