#pragma once

#include "game/board/ShapeSaveData.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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
/// the writable directory. Main thread only.
class StateManager {
public:
    static constexpr const char* kFileName = "state";

    /// The store, created and loaded from the file on first use.
    static StateManager* shared();
    /// Creates and loads the store if it does not exist yet.
    static void init();
    /// Drops the store so the next shared() loads the file again (tests).
    static void resetForTest();

    /// The record itself; owned by the store, valid for the process.
    [[nodiscard]] SavedData* getSavedData() { return m_savedData.get(); }
    [[nodiscard]] bool hasSavedGame() const { return m_savedData->score > 0; }
    [[nodiscard]] int getSavedScore() const { return m_savedData->score; }

    /// Reads the file into a fresh record; a missing file leaves the defaults, a bad one is logged.
    void loadData();

private:
    StateManager();
    void applyDocument(const nlohmann::json& document);

    std::unique_ptr<SavedData> m_savedData;
};
