#include "game/classic/DbHelper.h"

#include "engine/base/ResetHooks.h"
#include "engine/platform/SqliteClockVfs.h"

#include <memory>

namespace {

std::unique_ptr<DbHelper>& instanceSlot() {
    static std::unique_ptr<DbHelper> instance;
    return instance;
}

}  // namespace

DbHelper* DbHelper::shared() {
    auto& slot = instanceSlot();
    if (!slot) {
        static const bool registered = [] {
            // Closing the connection lets the next test open its own writable directory's file.
            engine::registerResetHook([] { instanceSlot().reset(); });
            return true;
        }();
        (void)registered;
        slot.reset(new DbHelper());
        slot->open(kFileName, engine::sqliteClockVfsName());
    }
    return slot.get();
}

void DbHelper::createTables() {
    execSql("CREATE TABLE IF NOT EXISTS records (date   DATE    PRIMARY KEY,record INTEGER DEFAULT 0);");
}

void DbHelper::clearData() {
    execSql("DELETE from records");
}
