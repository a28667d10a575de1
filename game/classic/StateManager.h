#pragma once

#include "engine/base/Singleton.h"
#include "game/board/ShapeSaveData.h"
#include "game/classic/HighScore.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Drawer;
class FillData;

/// The saved classic game as one plain record; the keys of the "state" file are noted per field.
struct SavedData {
    std::int32_t level = 1;                     // "clv"
    std::int32_t exp = 0;                       // "cexp"
    std::int32_t highScore = 0;                 // "hsc"
    std::int32_t score = 0;                     // "csc"; above 0 means a game to resume
    std::int32_t shapeRound = 1;                // "shct": sets dealt in this game
    std::int32_t holderUseCount = 0;            // "hold"
    std::int32_t rotateUseCount = 0;            // "rota"
    std::int32_t resumeCount = 0;               // "resm"
    std::array<std::int32_t, 5> comboCounts{};  // "cmb2" … "cmb6"
    float duration = 0.0f;                      // "dur"
    float levelUpDuration = 0.0f;               // "ldur"
    std::int32_t continueCount = 0;             // "ctnm"
    std::vector<bool> fillStates;               // "fid"
    std::vector<std::int32_t> fillDecors;       // "dec"
    std::vector<ShapeSaveData> savedShapes;     // "shd"
};

/// The process-wide store of the classic game's persistent state, mirrored in the MessagePack file "state" in
/// the writable directory, and of the four dated best scores kept in the game database. Main thread only.
class StateManager {
public:
    static constexpr const char* kFileName = "state";

    /// The store, created and loaded from the file on first use.
    static StateManager* shared();
    /// Creates and loads the store if it does not exist yet.
    static void init();
    /// Drops the store so the next shared() loads the file again (tests).
    static void resetForTest();

    /// The whole "state" document of a record: 20 keys in ascending byte order, shortest integers, float 64
    /// "dur" and "ldur", `coinDialogCount` as "rwcn".
    [[nodiscard]] static std::vector<std::uint8_t> encode(const SavedData& data, int coinDialogCount);

    // The saved game.

    /// The record itself; owned by the store, valid for the process.
    [[nodiscard]] SavedData* getSavedData() { return m_savedData.get(); }
    [[nodiscard]] bool hasSavedGame() const { return m_savedData->score > 0; }
    [[nodiscard]] int getSavedScore() const { return m_savedData->score; }
    [[nodiscard]] int getBestOfAllTime() const { return m_savedData->highScore; }
    /// Raises the all-time best to `score` when it is not lower; does not save.
    void setBestOfAllTime(int score);

    /// Copies the level manager's fields into the record, encodes it here and writes it on the IO queue;
    /// saves run in call order, so the file ends with the last one.
    void saveData();
    /// The running game into the record (the board's filled flags and values, the score, the tray's deal
    /// counter and pieces), then saveData().
    void saveGameState(const FillData& board, const Drawer& drawer, int score);
    /// A fresh game in the record (the all-time best stays), the remote revive limits read again, the level
    /// manager reset, and a save.
    void clearGameState();
    /// True when this game may not be revived: too few games finished, or the revives used up.
    [[nodiscard]] bool isContinueUsed() const;
    /// Counts one revive and reports "Game_revive_use"; does not save.
    void setContinueUsed();

    void increaseHolderUseCount() { ++m_savedData->holderUseCount; }
    void increaseRotateUseCount() { ++m_savedData->rotateUseCount; }
    void increaseResumeCount() { ++m_savedData->resumeCount; }
    /// Counts a placement that cleared `lines` lines at once; only 2 to 6 have a counter.
    void increaseCombo(int lines);
    void increaseDuration(float seconds) { m_savedData->duration += seconds; }

    [[nodiscard]] const std::vector<bool>& getFillStates() const { return m_savedData->fillStates; }
    [[nodiscard]] const std::vector<std::int32_t>& getFillDecors() const { return m_savedData->fillDecors; }
    [[nodiscard]] const std::vector<ShapeSaveData>& getSavedShape() const { return m_savedData->savedShapes; }

    /// The record as the file's document, without "rwcn".
    [[nodiscard]] nlohmann::json getSavedDataJson() const;
    /// Starts a fresh game (which saves), then applies the document key by key as a load does; the level
    /// manager is not touched and nothing is saved afterwards.
    void setSavedData(const nlohmann::json& document);

    /// Reads the file into a fresh record; a missing file leaves the defaults, a bad one is logged.
    void loadData();

    // The dated best scores.

    /// Rebuilds the four records from the game database and the all-time best.
    void reloadHighScores();
    [[nodiscard]] int getBestOfToday() const { return recordScore(HighScore::TODAY); }
    [[nodiscard]] int getBestOfThisWeek() const { return recordScore(HighScore::WEEK); }
    [[nodiscard]] int getBestOfThisMonth() const { return recordScore(HighScore::MONTH); }
    /// The highest record strictly below `score` (the later record wins a tie), or {NONE, 0}.
    [[nodiscard]] HighScore getBreakHighScore(int score) const;
    /// The lowest record strictly above `score` (the later record wins a tie), or the all-time record.
    [[nodiscard]] HighScore getNextHighScore(int score) const;
    /// The localised title of a record type; "" for any other value.
    [[nodiscard]] static std::string getBestScoreName(HighScore::TYPE type);
    /// Enters a finished score into today's row and raises every record below it (the all-time best itself
    /// changes only through setBestOfAllTime). A score of 0 or less changes nothing.
    void updateDateRecords(int score);
    /// Merges the cloud save's {day: score} rows into the table, then reloads the records. False when the
    /// rows are not a map (null and [] merge nothing) or a value is no number: the merge stops there.
    [[nodiscard]] bool updateDataRecords(const nlohmann::json& rows);
    /// At most four {day: score} rows for the cloud save (today's and the best of the week, the month and all
    /// time); the JSON null value when the table is empty.
    [[nodiscard]] nlohmann::json getSavedDataByJson();
    /// Deletes every dated row and the saved game, and zeroes the all-time best.
    void clearData();

    [[nodiscard]] int loadBestOfToday();
    [[nodiscard]] int loadBestOfThisWeek();
    [[nodiscard]] int loadBestOfThisMonth();

private:
    friend class engine::Singleton<StateManager>;

    StateManager();
    void readReviveControls();
    void applyDocument(const nlohmann::json& document);
    [[nodiscard]] int recordScore(HighScore::TYPE type) const;

    std::vector<HighScore> m_records;                      // today, week, month, all time
    std::map<HighScore::TYPE, HighScore> m_recordsByType;  // the same four by type
    std::unique_ptr<SavedData> m_savedData;
    int m_reviveControl = 0;       // remote "revive_control": revives one game may use
    int m_firstReviewControl = 0;  // remote "first_review_control": games finished before a revive
};
