#include "game/classic/DbHelper.h"

#include "engine/base/Singleton.h"
#include "engine/platform/SqliteClockVfs.h"

// A reset closes the connection, so the next use opens the file of the writable directory then.
DbHelper* DbHelper::shared() {
    return engine::Singleton<DbHelper>::get();
}

DbHelper::DbHelper() : BaseDbHelper(kVersion) {
    open(kFileName, engine::sqliteClockVfsName());
}

void DbHelper::createTables() {
    execSql("CREATE TABLE IF NOT EXISTS records (date   DATE    PRIMARY KEY,record INTEGER DEFAULT 0);");
}

void DbHelper::clearData() {
    execSql("DELETE from records");
}
