// The classic game played through the desktop program: a saved game prepared with the game's own store, touch
// scripts whose points come from the game's layout (found by playing the same moves in this process), and what
// the program's pictures, saved file and log hold afterwards.
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/ContinueDialog.h"
#include "game/classic/DoneDialog.h"
#include "tests/game/classic/GameSceneFixture.h"
#include "tests/host/desktop/DesktopRun.h"
#include "tests/support/RenderFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using classic_test::GameSceneTest;

// The first touch comes long after the start, the splash included when the program opens one.
constexpr double kFirstTouch = 5.0;

/// What the engine logs when a picture, sheet frame, font, sound, particle or skeleton file is missing.
const char* const kMissingMarkers[] = {
    "picture not found",     "picture not loaded", "picture does not load", "cannot read picture",
    "no sprite frame",       "is not cached",      "sheet not found",       "font file not found",
    "font not loaded",       "cannot open font",   "cannot read font",      "not found; measuring with",
    "missing sound file",    "cannot decode",      "description not found", "[Skeleton] missing",
    "atlas page not loaded",
};

/// Whether a "cannot find file" line names a shipped resource: a layout, action or transition document, a
/// picture, sheet, font, sound, particle or skeleton. Files of the writable directory (absolute names) are
/// read before they first exist and do not count, nor string tables.
bool namesMissingResource(const std::string& line) {
    const std::string::size_type open = line.find("cannot find file \"");
    if (open == std::string::npos)
        return false;
    const std::string::size_type begin = open + 18;
    const std::string name = line.substr(begin, line.find('"', begin) - begin);
    if (name.empty() || name.front() == '/')
        return false;
    for (const char* folder : {"layout/", "anim/", "trans/", "particle/", "spine/"}) {
        if (name.rfind(folder, 0) == 0)
            return true;
    }
    const std::string::size_type dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    for (const char* resource :
         {".png", ".jpg", ".plist", ".fnt", ".ttf", ".otf", ".mp3", ".wav", ".ogg", ".xml", ".atlas"}) {
        if (extension == resource)
            return true;
    }
    return false;
}

/// The log's lines about a missing resource.
std::vector<std::string> missingResourceLines(const std::string& log) {
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        bool missing = namesMissingResource(line);
        for (const char* marker : kMissingMarkers) missing = missing || line.find(marker) != std::string::npos;
        if (missing)
            found.push_back(line);
    }
    return found;
}

/// A PNG the program wrote, read back; pixels by design point (y up, the frame's scale is 1).
class Picture {
public:
    explicit Picture(const fs::path& path) {
        const std::string bytes = testing_support::readFileBytes(path);
        m_loaded = !bytes.empty() &&
                   m_image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    /// The RGBA pixel under a design point, as one number.
    [[nodiscard]] std::uint32_t at(const engine::Vec2& point) const {
        const int x = static_cast<int>(point.x);
        const int y = m_image.getHeight() - 1 - static_cast<int>(point.y);
        if (!m_loaded || x < 0 || y < 0 || x >= m_image.getWidth() || y >= m_image.getHeight())
            return 0;
        const unsigned char* pixel = m_image.getData() + 4 * (static_cast<std::size_t>(y) * m_image.getWidth() + x);
        return static_cast<std::uint32_t>(pixel[0]) << 24 | pixel[1] << 16 | pixel[2] << 8 | pixel[3];
    }
    /// How many pixels of the rectangle differ from `other`'s.
    [[nodiscard]] int differingPixels(const Picture& other, const engine::Rect& area) const {
        int count = 0;
        for (float y = area.getMinY(); y < area.getMaxY(); y += 1.0f) {
            for (float x = area.getMinX(); x < area.getMaxX(); x += 1.0f) count += at({x, y}) != other.at({x, y});
        }
        return count;
    }

private:
    engine::Image m_image;
    bool m_loaded = false;
};

/// A line of a touch script.
std::string event(double seconds, const char* verb, const engine::Vec2& point) {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f %s %.1f %.1f\n", seconds, verb, point.x, point.y);
    return line;
}
std::string shotAt(double seconds, const std::string& file) {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f shot %s\n", seconds, file.c_str());
    return line;
}

/// The script's lines in time order (shots are written among the moves they look at); equal times keep their
/// order.
std::string inTimeOrder(const std::string& script) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return std::stod(a) < std::stod(b); });
    std::string sorted;
    for (const std::string& line : lines) sorted += line + "\n";
    return sorted;
}

/// The saved game the program starts from, and the same moves played here first to find where the program's
/// touches must go and what they must lead to.
class ClassicGameProgramTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The first-game finger would cover cells of the pictures taken here.
        Settings::set(Settings::kFirstFill, false);
    }

    /// The program's folder: its writable directory "data" holds the saved game and the games finished so far,
    /// both written by the game's own store.
    fs::path prepare(const std::string& name, const SavedData& saved, int finishedGames) {
        const fs::path dir = writableDir() / name;
        fs::create_directories(dir / "data");
        const std::vector<std::uint8_t> bytes = StateManager::encode(saved, 0);
        testing_support::writeTextFile(dir / "data" / StateManager::kFileName, std::string(bytes.begin(), bytes.end()));
        // The game at once, not the first start's tutorial; and no server to reach.
        testing_support::writeTextFile(dir / "data" / "remote_config.json", R"({"enable_tutorial": 0})");
        testing_support::writeTextFile(dir / "settings.json", R"({"base_url": ""})");
        engine::FileUtils* files = engine::FileUtils::shared();
        const std::string own = files->getWritablePath();
        engine::KeyValueStore::shared()->flush();
        engine::KeyValueStore::resetForTest();
        files->setWritablePath((dir / "data").string());
        Settings::set(Settings::kFinishCount, finishedGames);
        EXPECT_TRUE(engine::KeyValueStore::shared()->flush());
        engine::KeyValueStore::resetForTest();
        files->setWritablePath(own);
        if (const char* keep = std::getenv("TARNESK_SHOTS_DIR")) {
            // With the script (see play), the game can be played again by hand from here.
            fs::create_directories(keep);
            fs::copy_file(dir / "data" / StateManager::kFileName, fs::path(keep) / (name + "_state"),
                          fs::copy_options::overwrite_existing);
        }
        return dir;
    }

    /// Runs the program headless on the folder's script and saved game; the last frame is "last.png".
    desktop_test::RunResult play(const fs::path& dir, const std::string& script) {
        testing_support::writeTextFile(dir / "script.txt", inTimeOrder(script));
        desktop_test::RunResult result = desktop_test::runProcess(
            {desktop_test::kProgram, "--headless", "--writable-dir", (dir / "data").string(), "--touches", "script.txt",
             "--screenshot", "last.png", "--frames", "60", "--settings", "settings.json"},
            {}, dir, dir / "stderr.txt");
        // To look at, as the render tests' shots, with the script to play them again.
        if (const char* keep = std::getenv("TARNESK_SHOTS_DIR")) {
            fs::create_directories(keep);
            for (const auto& entry : fs::directory_iterator(dir)) {
                if (entry.path().extension() == ".png" || entry.path().filename() == "script.txt")
                    fs::copy_file(entry.path(),
                                  fs::path(keep) / (dir.filename().string() + "_" + entry.path().filename().string()),
                                  fs::copy_options::overwrite_existing);
            }
        }
        return result;
    }

    /// The saved game as the program left it.
    static nlohmann::json savedFileOf(const fs::path& dir) {
        const std::string bytes = testing_support::readFileBytes(dir / "data" / StateManager::kFileName);
        return nlohmann::json::from_msgpack(bytes, true, false);
    }

    /// Starts the saved game here, as the program resumes it.
    GameScene* resume(const SavedData& saved) {
        writeSavedGame(saved);
        return startGame();
    }

    /// The script lines of a drag of the slot's piece onto board cell (x, y) starting at `start`, played here
    /// with the same points (one frame apart, as the script's times are): down, held while the piece lifts,
    /// three moves, up.
    std::string dragPiece(GameScene* game, int slot, int x, int y, double start) {
        Shape* piece = game->getDrawer()->getShapeByIndex(slot);
        if (!piece) {
            ADD_FAILURE() << "no piece in slot " << slot;
            return {};
        }
        const engine::Vec2 grab =
            piece->convertToWorldSpace({piece->getContentSize().width / 2, piece->getContentSize().height / 2});
        dispatcher()->injectTouchBegan(1, grab);
        advance(0.2f);
        const engine::Vec2 offset = piece->getShapeAnchorPos() - grab;
        const engine::Vec2 target = game->getMetrics().getCellCenter({x, y}) - offset;
        std::string script = event(start, "down", grab);
        for (int i = 1; i <= 3; ++i) {
            const engine::Vec2 point = grab + (target - grab) * (static_cast<float>(i) / 3.0f);
            dispatcher()->injectTouchMoved(1, point);
            step();
            script += event(start + 0.2 + 0.05 * i, "move", point);
        }
        dispatcher()->injectTouchEnded(1, target);
        step();
        return script + event(start + 0.4, "up", target);
    }

    /// The line of a tap on the centre of the dialog's button, tapped here too.
    std::string tapButton(const engine::Node* dialog, const char* id, double at) {
        const auto* button = zorvan::findChildById<zorvan::FlatButton>(const_cast<engine::Node*>(dialog), id);
        if (!button) {
            ADD_FAILURE() << "no " << id;
            return {};
        }
        const engine::Vec2 centre =
            button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
        tap(centre);
        return event(at, "down", centre) + event(at + 0.05, "up", centre);
    }

    /// The centres of the board's cells in design points.
    std::vector<engine::Vec2> cellCentres(GameScene* game) {
        std::vector<engine::Vec2> centres;
        for (int i = 0; i < GameScene::kCellCount; ++i)
            centres.push_back(game->getMetrics().getCellCenter({i % 10, i / 10}));
        return centres;
    }

    /// A frame of the running game with an empty board and an empty tray: the look of every empty cell and slot.
    fs::path emptyGameShot(GameScene* game) {
        setBoard(game, {});
        game->getDrawer()->clearShapes();
        advance(2.0f);
        (void)shot("empty.png");
        return writableDir() / "empty.png";
    }

    /// The tray slots' areas in design points (a piece is drawn within 180 points around its slot's place).
    static std::vector<engine::Rect> slotAreas(GameScene* game) {
        std::vector<engine::Rect> areas;
        for (int slot = 0; slot < 3; ++slot) {
            const engine::Vec2 place = game->getDrawer()->getShapeWorldPosition(slot);
            areas.emplace_back(place.x - 90.0f, place.y - 90.0f, 180.0f, 180.0f);
        }
        return areas;
    }
};

template <class T>
T* dialogOn(engine::Node* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

TEST_F(ClassicGameProgramTest, OnlyLogLinesAboutMissingResourcesCount) {
    const std::string log =
        "[FileUtils] cannot find file \"/tmp/x/data/dailyTask\"\n"
        "[FileUtils] cannot find file \"fenwa/i18n/en.json\"\n"
        "[FileUtils] cannot find file \"layout/game/done_dialog.xml\"\n"
        "[FileUtils] cannot find file \"anim/block_score.json\"\n"
        "[Sprite] no sprite frame named common/x.png\n"
        "[Audio] missing sound file \"sounds/clear.mp3\"\n"
        "[DesktopJava] onFirebaseEvent Game_enter\n";
    EXPECT_EQ(missingResourceLines(log),
              (std::vector<std::string>{"[FileUtils] cannot find file \"layout/game/done_dialog.xml\"",
                                        "[FileUtils] cannot find file \"anim/block_score.json\"",
                                        "[Sprite] no sprite frame named common/x.png",
                                        "[Audio] missing sound file \"sounds/clear.mp3\""}));
}

// A row one piece short of full: the piece dragged into the gap clears it, the score counts the clear, and the
// saved game holds the board that is left.
TEST_F(ClassicGameProgramTest, DraggingThePieceIntoTheGapClearsTheRowAndSavesTheBoard) {
    SavedData saved;
    saved.score = 40;
    saved.shapeRound = 3;
    saved.fillStates.assign(100, false);
    saved.fillDecors.assign(100, 0);
    for (int x = 0; x < 10; ++x) {
        if (x == 4 || x == 5)
            continue;  // the gap
        saved.fillStates[90 + x] = true;
        saved.fillDecors[90 + x] = 2;
    }
    for (int index : {80, 81, 82}) {  // left standing above the row
        saved.fillStates[index] = true;
        saved.fillDecors[index] = 3;
    }
    saved.savedShapes = {{0, 1, "11"}, {1, 4, "1"}, {2, 3, "111"}};

    GameScene* game = resume(saved);
    ASSERT_NE(game, nullptr);
    const std::vector<engine::Vec2> cells = cellCentres(game);
    const engine::Rect score = game->getScoreLabel()->getBoundingBox();
    const engine::Vec2 scoreOrigin = game->getScoreLabel()->getParent()->convertToWorldSpace(score.origin);
    const engine::Rect scoreArea(scoreOrigin.x, scoreOrigin.y, score.size.width, score.size.height);

    std::string script = shotAt(kFirstTouch - 0.5, "before.png");
    script += dragPiece(game, 0, 4, 9, kFirstTouch);
    script += shotAt(kFirstTouch + 0.3, "drag.png");
    advance(3.0f);
    const int expectedScore = game->getScore();
    const std::vector<std::string> expectedBoard = boardRows(game);
    ASSERT_GT(expectedScore, 40);
    ASSERT_EQ(expectedBoard[9], "..........") << "the move played here clears the row";
    const fs::path empty = emptyGameShot(game);

    const fs::path dir = prepare("drag", saved, 0);
    const desktop_test::RunResult result = play(dir, script);
    ASSERT_EQ(result.code, 0) << result.errors;
    EXPECT_EQ(missingResourceLines(result.errors), std::vector<std::string>{}) << result.errors;
    // The check sees missing files: those of the writable directory read before they first exist are named.
    EXPECT_NE(result.errors.find("cannot find file \"" + (dir / "data").string()), std::string::npos) << result.errors;

    const Picture before(dir / "before.png");
    const Picture after(dir / "last.png");
    const Picture emptyLook(empty);
    ASSERT_TRUE(before.isLoaded());
    ASSERT_TRUE(after.isLoaded());
    ASSERT_TRUE(emptyLook.isLoaded());
    for (int x = 0; x < 10; ++x) {
        SCOPED_TRACE(x);
        const engine::Vec2 cell = cells[static_cast<std::size_t>(90 + x)];
        EXPECT_EQ(after.at(cell), emptyLook.at(cell)) << "the row is drawn empty";
        if (x != 4 && x != 5) {
            EXPECT_NE(before.at(cell), emptyLook.at(cell)) << "filled at the start";
        }
    }
    for (int index : {80, 81, 82})
        EXPECT_NE(after.at(cells[static_cast<std::size_t>(index)]),
                  emptyLook.at(cells[static_cast<std::size_t>(index)]));
    EXPECT_GT(after.differingPixels(before, scoreArea), 0) << "the score label shows the new score";

    const nlohmann::json file = savedFileOf(dir);
    EXPECT_EQ(file["csc"], expectedScore);
    std::vector<std::string> rows(10, std::string(10, '.'));
    const nlohmann::json& filled = file["fid"];
    for (std::size_t i = 0; i < filled.size() && i < 100; ++i) {
        if (filled[i] == true)
            rows[i / 10][i % 10] = '#';
    }
    EXPECT_EQ(rows, expectedBoard);
    EXPECT_EQ(file["shd"].size(), 2u) << "the two pieces left in the tray";
}

// Every row and column holds two holes apart: one single block fits, then nothing does. The revive offer is
// declined, the game-over dialog's "btn_new" starts the next game on an empty board with a full tray.
TEST_F(ClassicGameProgramTest, AStuckGameEndsThroughTheReviveOfferAndTheGameOverDialogIntoANewGame) {
    SavedData saved;
    saved.score = 60;  // a best without the sign-in prompt that follows a best over 100
    saved.shapeRound = 9;
    saved.fillStates.assign(100, true);
    saved.fillDecors.assign(100, 1);
    for (int row = 0; row < 10; ++row) {
        for (int column : {row, (row + 5) % 10}) {
            saved.fillStates[static_cast<std::size_t>(10 * row + column)] = false;
            saved.fillDecors[static_cast<std::size_t>(10 * row + column)] = 0;
        }
    }
    saved.savedShapes = {{0, 2, "1"}, {1, 3, "11"}, {ShapeSaveData::kHolderPos, 4, "11"}};
    // The first finished game fills the game-over dialog's gift bar, and its box would cover "btn_new".
    constexpr int kFinished = 1;
    Settings::set(Settings::kFinishCount, kFinished);

    GameScene* game = resume(saved);
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->isNoMoves());
    const std::vector<engine::Vec2> cells = cellCentres(game);
    const std::vector<engine::Rect> slots = slotAreas(game);

    double at = kFirstTouch;
    std::string script = dragPiece(game, 0, 0, 0, at);
    ASSERT_TRUE(stepUntil([game] { return dialogOn<ContinueDialog>(game) != nullptr; }, 5.0f))
        << "the single block leaves no move";
    advance(1.5f);  // the offer has come in
    at += 4.0;
    script += shotAt(at - 0.1, "revive.png");
    script += tapButton(dialogOn<ContinueDialog>(game), "btn_close", at);
    ASSERT_TRUE(stepUntil([game] { return dialogOn<DoneDialog>(game) != nullptr; }, 3.0f));
    advance(3.0f);  // the dialog's entrance and its score
    at += 5.0;
    script += shotAt(at - 0.1, "game_over.png");
    script += tapButton(dialogOn<DoneDialog>(game), "btn_new", at);
    advance(6.0f);
    // The next game is a new scene (maybe where the old one was: `game` is gone).
    GameScene* next = running();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->getDrawer()->getAllShapes().size(), 3u) << "the next game has dealt its tray here";
    for (int i = 0; i < GameScene::kCellCount; ++i) ASSERT_FALSE(next->getBoard().isFilled(i)) << i;
    script += shotAt(at + 6.0, "next_game.png");
    const fs::path empty = emptyGameShot(next);

    const fs::path dir = prepare("stuck", saved, kFinished);
    const desktop_test::RunResult result = play(dir, script);
    ASSERT_EQ(result.code, 0) << result.errors;
    EXPECT_EQ(missingResourceLines(result.errors), std::vector<std::string>{}) << result.errors;

    const Picture emptyLook(empty);
    const Picture last(dir / "last.png");
    ASSERT_TRUE(emptyLook.isLoaded());
    ASSERT_TRUE(last.isLoaded());
    for (const char* shotName : {"revive.png", "game_over.png"})
        EXPECT_TRUE(Picture(dir / shotName).isLoaded()) << shotName;
    for (int i = 0; i < GameScene::kCellCount; ++i)
        EXPECT_EQ(last.at(cells[static_cast<std::size_t>(i)]), emptyLook.at(cells[static_cast<std::size_t>(i)]))
            << "cell " << i << " is drawn empty";
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        EXPECT_GT(last.differingPixels(emptyLook, slots[slot]), 400) << "a piece in slot " << slot;

    const nlohmann::json file = savedFileOf(dir);
    EXPECT_EQ(file["csc"], 0) << "a new game";
    EXPECT_EQ(file["shd"].size(), 3u);
    for (const auto& cell : file["fid"]) EXPECT_EQ(cell, false);
}

}  // namespace
