/*
 * Holds the classic game's progress in one in-memory record and moves it between memory, a
 * MessagePack file, the level manager and a table of dated scores. Construction reads the file
 * into a fresh record, hands the level values to the level manager and then builds the score
 * lists; a save runs the other way, pulling the level values back before the record is encoded and
 * queued for writing. The all-time best lives in the record while the day, week and month bests
 * come from queries, so the score lists have to be rebuilt when either source is replaced. The
 * counters change memory alone until a save follows.
 */
#include "game/classic/StateManager.h"

#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "framework/core/MsgPackWriter.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/RunInIOThread.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/text/Localization.h"
#include "game/board/Drawer.h"
#include "game/board/FillData.h"
#include "game/board/RewardHelper.h"
#include "game/classic/DbHelper.h"
#include "meta/LevelManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <regex>
#include <string>

namespace {

using nlohmann::json;

/// Any number (a float truncated toward zero, clamped to the int32 range) or a boolean.
std::optional<std::int32_t> toInt32(const json& value) {
    return engine::jsonToInt32(value);
}

// NaN is refused here, so a field keeps its earlier value instead of taking one that fails every
// comparison.
std::optional<float> toFloat(const json& value) {
    if (value.is_boolean())
        return value.get<bool>() ? 1.0f : 0.0f;
    if (!value.is_number())
        return std::nullopt;
    const double v = value.get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(v))
        return std::nullopt;
    // The range test comes before the cast because converting a double beyond float's range is
    // undefined. So 1e300 becomes the largest finite float, -1e300 its negative, and the
    // infinities take the same two branches.
    return v >= kMax    ? std::numeric_limits<float>::max()
           : v <= -kMax ? -std::numeric_limits<float>::max()
                        : static_cast<float>(v);
}

// A missing key or a value that does not convert leaves `out` untouched, which is how the defaults
// of SavedData survive a partial document.
void readInt(const json& document, const char* key, std::int32_t& out) {
    auto it = document.find(key);
    if (it == document.end())
        return;
    if (auto value = toInt32(*it))
        out = *value;
}

void readFloat(const json& document, const char* key, float& out) {
    auto it = document.find(key);
    if (it == document.end())
        return;
    if (auto value = toFloat(*it))
        out = *value;
}

// Entry i is the key for i + 2 lines. The table must stay as long as SavedData::comboCounts, whose
// size bounds the loops that index it.
constexpr const char* kComboKeys[] = {"cmb2", "cmb3", "cmb4", "cmb5", "cmb6"};
constexpr long long kIoWorkTargetNs = 300000;

std::string statePath() {
    return engine::FileUtils::shared()->getWritablePath() + StateManager::kFileName;
}

}  // namespace

StateManager* StateManager::shared() {
    return engine::Singleton<StateManager>::get();
}

void StateManager::init() {
    shared();
}

void StateManager::resetForTest() {
    engine::Singleton<StateManager>::reset();
}

// The revive limits come from remote configuration and are not part of the file, so they are read
// apart from the load, which does not use them.
StateManager::StateManager() {
    loadData();
    readReviveControls();
}

void StateManager::readReviveControls() {
    m_reviveControl = fenwa::getIntConfig("revive_control");
    m_firstReviewControl = fenwa::getIntConfig("first_review_control");
}

// The previous record is destroyed here, so a pointer or reference taken from it before a reload
// must not be used afterwards.
void StateManager::loadData() {
    m_savedData = std::make_unique<SavedData>();
    auto* files = engine::FileUtils::shared();
    const std::string path = statePath();
    if (files->isFileExist(path)) {
        const engine::Data bytes = files->getDataFromFile(path);
        // Strict: bytes after the one value make the whole file invalid.
        const json document = engine::parseMsgpackInput(bytes.getBytes(), bytes.getSize());
        if (document.is_discarded()) {
            engine::log("Invalid state file");
        } else {
            // An exception ends the load but keeps the fields applied so far; when applyDocument
            // throws, the level manager is not updated either.
            try {
                applyDocument(document);
                // saveData copies these three values back from the level manager, so without this
                // push the next save would write the manager's own values over the loaded ones.
                LevelManager* levels = LevelManager::shared();
                levels->setLevel(m_savedData->level);
                levels->setExp(m_savedData->exp);
                levels->setLevelUpPlayTime(m_savedData->levelUpDuration);
                // This counter belongs to RewardHelper and has no field in the record, so it is
                // read here and not in applyDocument; setSavedData therefore leaves it alone.
                if (auto it = document.find("rwcn"); it != document.end()) {
                    if (auto count = toInt32(*it))
                        RewardHelper::shared()->setCoinDialogCount(*count);
                }
            } catch (const std::exception&) {
                engine::log("Invalid state file");
            }
        }
    }
    // Runs whatever became of the file, and only after it, because the all-time entry is copied
    // from the record just built.
    reloadHighScores();
}

// Lays the document over the current record. Single values are replaced but the three lists are
// appended to, so callers start from a fresh or cleared record; a second call on the same one
// would double the board.
void StateManager::applyDocument(const json& document) {
    if (!document.is_object())
        return;
    SavedData& data = *m_savedData;
    readInt(document, "clv", data.level);
    readInt(document, "cexp", data.exp);
    readInt(document, "hsc", data.highScore);
    readInt(document, "csc", data.score);
    readInt(document, "shct", data.shapeRound);
    readInt(document, "hold", data.holderUseCount);
    readInt(document, "rota", data.rotateUseCount);
    readInt(document, "resm", data.resumeCount);
    for (std::size_t i = 0; i < data.comboCounts.size(); ++i) readInt(document, kComboKeys[i], data.comboCounts[i]);
    readFloat(document, "dur", data.duration);
    readFloat(document, "ldur", data.levelUpDuration);
    readInt(document, "ctnm", data.continueCount);

    // Arrays are taken element by element up to the first element that does not convert.
    if (auto it = document.find("fid"); it != document.end() && it->is_array()) {
        for (const auto& element : *it) {
            // Stopping, rather than skipping, keeps later values from sliding to a wrong cell:
            // [true, false, 1, true] gives two cells, not three.
            if (!element.is_boolean())
                break;
            data.fillStates.push_back(element.get<bool>());
        }
    }
    if (auto it = document.find("dec"); it != document.end() && it->is_array()) {
        for (const auto& element : *it) {
            // toInt32 also accepts booleans, so they are ruled out first.
            if (!element.is_number())
                break;
            auto value = toInt32(element);
            if (!value)
                break;
            data.fillDecors.push_back(*value);
        }
    }
    if (auto it = document.find("shd"); it != document.end() && it->is_array()) {
        for (const auto& element : *it) {
            if (!element.is_object())
                break;
            // A piece with a missing or unusable field is still added, with the default of
            // ShapeSaveData in that place.
            ShapeSaveData piece;
            if (auto pos = element.find("pos"); pos != element.end()) {
                if (auto value = toInt32(*pos))
                    piece.pos = *value;
            }
            if (auto dec = element.find("dec"); dec != element.end()) {
                if (auto value = toInt32(*dec))
                    piece.dec = *value;
            }
            if (auto raw = element.find("raw"); raw != element.end() && raw->is_string()) {
                piece.raw = raw->get<std::string>();
            }
            data.savedShapes.push_back(std::move(piece));
        }
    }
}

std::vector<std::uint8_t> StateManager::encode(const SavedData& data, int coinDialogCount) {
    std::vector<std::uint8_t> bytes;
    // An estimate that saves regrowth, not a limit.
    bytes.reserve(64 + 2 * data.fillStates.size() + 2 * data.fillDecors.size() + 32 * data.savedShapes.size());
    zorvan::MsgPackWriter out(bytes);
    auto integer = [&out](const char* key, std::int64_t value) {
        out.string(key);
        out.integer(value);
    };
    // Keys in ascending byte order, as the file has always had them.
    out.map(20);
    // The header above promises 20 pairs, five of them the combo counters. Adding or dropping a
    // key needs that number changed too, or the strict decoder in loadData refuses the whole file.
    integer("cexp", data.exp);
    integer("clv", data.level);
    for (std::size_t i = 0; i < data.comboCounts.size(); ++i) integer(kComboKeys[i], data.comboCounts[i]);
    integer("csc", data.score);
    integer("ctnm", data.continueCount);
    out.string("dec");
    out.array(static_cast<std::uint32_t>(data.fillDecors.size()));
    for (std::int32_t decor : data.fillDecors) out.integer(decor);
    out.string("dur");
    out.float64(data.duration);
    out.string("fid");
    out.array(static_cast<std::uint32_t>(data.fillStates.size()));
    for (bool filled : data.fillStates) out.boolean(filled);
    integer("hold", data.holderUseCount);
    integer("hsc", data.highScore);
    out.string("ldur");
    out.float64(data.levelUpDuration);
    integer("resm", data.resumeCount);
    integer("rota", data.rotateUseCount);
    integer("rwcn", coinDialogCount);
    integer("shct", data.shapeRound);
    out.string("shd");
    out.array(static_cast<std::uint32_t>(data.savedShapes.size()));
    for (const ShapeSaveData& piece : data.savedShapes) {
        out.map(3);
        integer("dec", piece.dec);
        integer("pos", piece.pos);
        out.string("raw");
        out.string(piece.raw);
    }
    return bytes;
}

// Every key written here is one that applyDocument reads, so the result can be passed to
// setSavedData. The level values are those in the record, which lack any progress the level
// manager made since the last save.
json StateManager::getSavedDataJson() const {
    const SavedData& data = *m_savedData;
    // An explicit array makes "shd" an empty list, not null, when no piece is saved.
    json shapes = json::array();
    for (const ShapeSaveData& piece : data.savedShapes)
        shapes.push_back({{"dec", piece.dec}, {"pos", piece.pos}, {"raw", piece.raw}});
    json document = {
        {"cexp", data.exp},         {"clv", data.level},
        {"csc", data.score},        {"ctnm", data.continueCount},
        {"dec", data.fillDecors},   {"dur", static_cast<double>(data.duration)},
        {"fid", data.fillStates},   {"hold", data.holderUseCount},
        {"hsc", data.highScore},    {"ldur", static_cast<double>(data.levelUpDuration)},
        {"resm", data.resumeCount}, {"rota", data.rotateUseCount},
        {"shct", data.shapeRound},  {"shd", std::move(shapes)},
    };
    for (std::size_t i = 0; i < data.comboCounts.size(); ++i) document[kComboKeys[i]] = data.comboCounts[i];
    return document;
}

// The all-time entry in the score lists is a separate copy that stays as it is here;
// updateDateRecords raises it and reloadHighScores copies it anew.
void StateManager::setBestOfAllTime(int score) {
    if (score >= m_savedData->highScore)
        m_savedData->highScore = score;
}

void StateManager::saveData() {
    const LevelManager* levels = LevelManager::shared();
    m_savedData->level = levels->getLevel();
    m_savedData->exp = levels->getExp();
    m_savedData->levelUpDuration = levels->getLevelUpPlayTime();
    // Encoding finishes before the task is queued, so the game may go on changing the record while
    // the IO thread writes. The shared pointer keeps the bytes alive until the task is done.
    auto bytes = std::make_shared<engine::Data>(
        engine::Data::takeOver(encode(*m_savedData, RewardHelper::shared()->getCoinDialogCount())));
    // The path is fixed now: the task may run after the writable directory moved on (tests).
    zorvan::runInIOThread([bytes, path = statePath()] { engine::FileUtils::shared()->writeDataToFile(*bytes, path); },
                          kIoWorkTargetNs);
}

// The three lists are replaced whole, so nothing of an earlier board remains. A board saved with a
// score of 0 is written too, but hasSavedGame() does not count it.
void StateManager::saveGameState(const FillData& board, const Drawer& drawer, int score) {
    SavedData& data = *m_savedData;
    data.fillStates.assign(board.getFilled().begin(), board.getFilled().end());
    data.fillDecors.assign(board.getValues().begin(), board.getValues().end());
    data.score = score;
    data.shapeRound = drawer.getDealCount();
    data.savedShapes = drawer.getShapeSaveData();
    saveData();
}

void StateManager::clearGameState() {
    SavedData& data = *m_savedData;
    const std::int32_t highScore = data.highScore;
    // Assigning in place keeps pointers from getSavedData() valid, unlike loadData, which makes a
    // new object.
    data = SavedData();
    data.highScore = highScore;
    readReviveControls();
    // Has to come before the save, which copies the level values from the manager and would
    // otherwise put the old game's level into the file.
    LevelManager::shared()->clearLevel();
    saveData();
}

// With a first limit of 3 and a revive limit of 1, a player with 2 finished games is refused. With
// 3 finished and no revive used, both tests fail and a revive is allowed; after one, 1 >= 1
// refuses the next. A revive limit of 0 refuses every time.
bool StateManager::isContinueUsed() const {
    const int finished = Settings::getInt(Settings::kFinishCount, 0);
    return finished < m_firstReviewControl || m_savedData->continueCount >= m_reviveControl;
}

void StateManager::setContinueUsed() {
    ++m_savedData->continueCount;
    // Sent after the increment, so the first revive of a game reports a "time" of 1.
    Stats::onEvent("Game_revive_use", json{{"finish", std::to_string(Settings::getInt(Settings::kFinishCount, 0))},
                                           {"time", m_savedData->continueCount}});
}

void StateManager::increaseCombo(int lines) {
    // The test keeps the index inside the five counters: 2 lines go to index 0 and 6 to index 4,
    // while 1 or 7 would fall outside the array.
    if (lines >= 2 && lines <= 6)
        ++m_savedData->comboCounts[static_cast<std::size_t>(lines - 2)];
}

void StateManager::setSavedData(const json& document) {
    if (m_savedData) {
        // Empties the lists that applyDocument appends to. The old all-time best stays only if the
        // document brings no "hsc"; a lower one in the document replaces it.
        clearGameState();
    } else {
        m_savedData = std::make_unique<SavedData>();
    }
    try {
        // The next saveData overwrites the applied level, exp and level-up time unless the caller
        // gives them to the level manager first. The score lists are not rebuilt here either.
        applyDocument(document);
    } catch (const std::exception&) {
        engine::log("Invalid state.");
    }
}

// The dated best scores. Every statement is the one the table has always been read and written with.

namespace {

constexpr const char* kSelectToday = "SELECT record FROM records WHERE date=date('now', 'localtime');";
// 'weekday 0' moves forward to Sunday, or stays on one, and '-7 day' goes back a week. On
// Wednesday the 15th that gives the 19th, then the 12th, and the strict comparison makes Monday
// the 13th the first day of the week.
constexpr const char* kSelectWeek =
    "SELECT MAX(record) FROM records WHERE date > (SELECT DATE('now', 'localtime', 'weekday 0', '-7 day'))";
// Month and year are compared together, so the same month of another year does not count.
constexpr const char* kSelectMonth =
    "SELECT MAX(record) FROM records WHERE strftime('%m-%Y', date) = strftime('%m-%Y', date('now', 'localtime'))";
constexpr const char* kInsertToday = "INSERT INTO records (date, record) VALUES (date('now', 'localtime'), ?);";
constexpr const char* kUpdateToday = "UPDATE records SET record=? WHERE date=date('now', 'localtime');";
constexpr const char* kSelectDay = "SELECT record FROM records WHERE date=date(?);";
constexpr const char* kInsertDay = "INSERT INTO records (date, record) VALUES (date(?), ?);";
// The placeholders run score, then day, the reverse of the insert above; the arguments at the call
// must follow.
constexpr const char* kUpdateDay = "UPDATE records SET record=? WHERE date=date(?);";
// UNION drops repeats, so a day that is best in several spans gives one row. Beside MAX(record),
// SQLite takes the plain date column from the row that holds the maximum. A span with no rows
// yields NULLs, which match nothing in the outer query.
constexpr const char* kSelectUpload =
    "SELECT date, record FROM records WHERE (date, record) IN (SELECT date, record FROM records WHERE "
    "date=date('now', 'localtime')UNION SELECT date, MAX(record) record FROM records WHERE date > (SELECT "
    "DATE('now', 'localtime', 'weekday 0', '-7 day'))UNION SELECT date, MAX(record) record FROM records WHERE "
    "strftime('%m-%Y', date) = strftime('%m-%Y', date('now', 'localtime'))UNION SELECT date, MAX(record) record "
    "FROM records)";

/// A day key as the table writes it: the whole text matches the pattern and names a day of the calendar
/// (date() would turn "2024-13-45" into NULL and keep "2024-02-30" as it is).
bool isDayKey(const std::string& key) {
    // Built once, on first use. The match fixes the position of each digit, which makes the substr
    // offsets below valid and gives std::stoi nothing but digits.
    static const std::regex pattern("[0-9]{4}-[0-9]{2}-[0-9]{2}");
    if (!std::regex_match(key, pattern))
        return false;
    const int year = std::stoi(key.substr(0, 4));
    const unsigned month = static_cast<unsigned>(std::stoi(key.substr(5, 2)));
    const unsigned day = static_cast<unsigned>(std::stoi(key.substr(8, 2)));
    // ok() knows month lengths and leap years: 30 February fails, and 29 February passes in leap
    // years only.
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}.ok();
}

}  // namespace

// Asks the database on each call, while getBestOfToday() answers from the list in memory; the list
// is not changed.
int StateManager::loadBestOfToday() {
    return DbHelper::shared()->queryInt(kSelectToday);
}

int StateManager::loadBestOfThisWeek() {
    return DbHelper::shared()->queryInt(kSelectWeek);
}

int StateManager::loadBestOfThisMonth() {
    return DbHelper::shared()->queryInt(kSelectMonth);
}

void StateManager::reloadHighScores() {
    const int today = loadBestOfToday();
    const int week = loadBestOfThisWeek();
    const int month = loadBestOfThisMonth();
    // The order matters: the two searches below walk the list from the back so that the wider span
    // wins a tie, and getNextHighScore takes the last entry as the all-time record.
    m_records = {{HighScore::TODAY, today},
                 {HighScore::WEEK, week},
                 {HighScore::MONTH, month},
                 {HighScore::ALL_TIME, m_savedData->highScore}};
    m_recordsByType.clear();
    for (const HighScore& record : m_records) m_recordsByType[record.type] = record;
}

int StateManager::recordScore(HighScore::TYPE type) const {
    auto it = m_recordsByType.find(type);
    return it == m_recordsByType.end() ? 0 : it->second.score;
}

HighScore StateManager::getBreakHighScore(int score) const {
    HighScore kept{HighScore::NONE, 0};
    int keptScore = -1;  // so a record of 0 is beaten by any positive score
    // With today 50, week 80, month 80 and all time 200, a score of 100 passes over 200 and keeps
    // the month's 80. The week's 80 is not above it, so the month stays.
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        if (it->score < score && it->score > keptScore) {
            kept = *it;
            keptScore = it->score;
        }
    }
    return kept;
}

HighScore StateManager::getNextHighScore(int score) const {
    // Needs a filled list, which the constructor provides. With the records 50, 80, 80 and 200, a
    // score of 60 gives the month's 80; a score of 250 finds nothing higher and returns 200, so
    // the result can lie below the score.
    HighScore next = m_records.back();
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        if (it->score > score && it->score < next.score)
            next = *it;
    }
    return next;
}

std::string StateManager::getBestScoreName(HighScore::TYPE type) {
    switch (type) {
        case HighScore::TODAY:
            return zorvan::L_STR("TODAY BEST");
        case HighScore::WEEK:
            return zorvan::L_STR("WEEK BEST");
        case HighScore::MONTH:
            return zorvan::L_STR("MONTH BEST");
        case HighScore::ALL_TIME:
            return zorvan::L_STR("ALL TIME");
        // NONE, which getBreakHighScore returns when no record is beaten, ends here.
        default:
            return "";
    }
}

void StateManager::updateDateRecords(int score) {
    if (score <= 0)
        return;
    DbHelper* db = DbHelper::shared();
    const int today = db->queryInt(kSelectToday);
    // 0 is read as "no row yet". Both methods that write rows refuse scores of 0 or less, so a
    // stored row cannot be mistaken for a missing one.
    if (today == 0) {
        db->execSql(kInsertToday, score);
    } else if (today < score) {
        db->execSql(kUpdateToday, score);
    }
    // No query is needed, since today lies within every span: with today 50 and week 80, a score
    // of 60 gives 60 and 80. The all-time entry rises too, but a reload sets it back to the saved
    // best unless setBestOfAllTime has raised that as well.
    for (HighScore& record : m_records) record.score = std::max(record.score, score);
    for (auto& [type, record] : m_recordsByType) record.score = std::max(record.score, score);
}

bool StateManager::updateDataRecords(const json& rows) {
    bool ok = true;
    if (rows.is_object()) {
        DbHelper* db = DbHelper::shared();
        // Keys come in ascending order, so a bad value leaves the days before it merged and the
        // later ones not.
        for (const auto& [day, value] : rows.items()) {
            const auto score = value.is_number() || value.is_boolean() ? toInt32(value) : std::nullopt;
            if (!score) {
                ok = false;
                break;
            }
            // Such a row is passed over without turning the result false, unlike a value that is
            // no number.
            if (*score <= 0 || !isDayKey(day))
                continue;
            const int stored = db->queryInt(kSelectDay, day);
            // The higher score wins: an incoming 90 leaves a stored 120 alone, and 150 replaces
            // it.
            if (stored == 0) {
                db->execSql(kInsertDay, day, *score);
            } else if (stored < *score) {
                db->execSql(kUpdateDay, *score, day);
            }
        }
    } else if (!rows.is_null() && !(rows.is_array() && rows.empty())) {
        // Null is what getSavedDataByJson gives for an empty table, so it must not land here as an
        // error.
        ok = false;
    }
    // Rows merged before a bad value are in the table, so the records follow them either way.
    reloadHighScores();
    return ok;
}

json StateManager::getSavedDataByJson() {
    // The first assignment by key turns the null into a map.
    json rows;  // null when the table has nothing to upload
    std::unique_ptr<zorvan::Cursor> cursor = DbHelper::shared()->query(kSelectUpload);
    while (cursor->next()) rows[cursor->getString(0)] = cursor->getInt(1);
    // dump() throws on text that is not valid UTF-8 by default; the replace handler keeps a log
    // line from ending the call.
    engine::log("getSavedDataByJson:%s", rows.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
    return rows;
}

void StateManager::clearData() {
    DbHelper::shared()->clearData();
    clearGameState();
    // clearGameState carries the all-time best over and saves it, so the zero has to follow it and
    // needs a save of its own. The reload comes after both the table and this field are cleared.
    m_savedData->highScore = 0;
    reloadHighScores();
    saveData();
}
