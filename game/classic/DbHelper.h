#pragma once

#include "engine/base/Singleton.h"
#include "framework/platform/storage/BaseDbHelper.h"

/// The game database "game.db" in the writable directory, holding the table "records" of each day's best
/// finished score. Its connection reads the current time from the engine clock, so the local day that
/// date('now', 'localtime') names is the engine's. Main thread only; open for the whole process.
class DbHelper : public zorvan::BaseDbHelper {
public:
    static constexpr int kVersion = 2;
    static constexpr const char* kFileName = "game.db";

    /// The database, created and opened on first use.
    static DbHelper* shared();

    /// Deletes every row of "records".
    void clearData();

    ~DbHelper() override = default;

protected:
    void createTables() override;
    /// Versions 1 and 2 share the one table: nothing to migrate.
    void updateTables(int /*storedVersion*/) override {}

private:
    friend class engine::Singleton<DbHelper>;

    DbHelper();
};
