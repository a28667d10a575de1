// The game database "game.db" of arbitrary bytes in the writable directory: opened when the dated best
// scores are first read, then read, raised and listed for the cloud save as a finished game does.
#include "fuzz/support/FuzzSupport.h"
#include "game/classic/DbHelper.h"
#include "game/classic/StateManager.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    const std::string name = DbHelper::kFileName;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) fuzz_support::removeFile(name + suffix);
    fuzz_support::writeFile(name, data, size);
    // A fresh engine closes the connection: the next use opens the file just written.
    fuzz_support::resetEngine();
    StateManager* state = StateManager::shared();
    state->reloadHighScores();
    state->updateDateRecords(1200);
    (void)state->updateDataRecords(nlohmann::json{{"2026-01-14", 900}, {"2026-01-10", 1500}});
    (void)state->getSavedDataByJson();
    return 0;
}
