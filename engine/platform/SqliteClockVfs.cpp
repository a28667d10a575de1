/*
 * Wraps SQLite's default VFS in a second one that differs only in its clock. The first call to
 * sqliteClockVfsName() finds the default VFS, fills the wrapper's table and registers it; g_base
 * and g_vfs are not written after that. File, library and system calls are forwarded to the
 * default VFS, while the two time functions read the engine clock and convert Unix seconds to
 * Julian days or milliseconds.
 */
#include "engine/platform/SqliteClockVfs.h"

#include "engine/base/Clock.h"

#include <sqlite3.h>

#include <cmath>
#include <mutex>

namespace engine {
namespace {

constexpr const char* kVfsName = "tarnesk-clock";
// The Unix epoch as a Julian day number, the unit SQLite's clock speaks.
constexpr double kUnixEpochJulianDay = 2440587.5;
// The same epoch in milliseconds: 2440587.5 days times 86,400,000.
constexpr sqlite3_int64 kUnixEpochJulianMs = 210866760000000LL;

// SQLite keeps a pointer to this struct once it is registered, so it needs static storage.
sqlite3_vfs g_vfs{};
sqlite3_vfs* g_base = nullptr;  // the default VFS, which owns every file we open

// Every call goes to the default VFS with the default VFS itself, so its files never see our struct.
int clockOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // The default VFS sets up the file object itself, so later reads, writes and locks on the file
    // bypass this wrapper.
    return g_base->xOpen(g_base, name, file, flags, outFlags);
}
int clockDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_base->xDelete(g_base, name, syncDir);
}
int clockAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    return g_base->xAccess(g_base, name, flags, result);
}
int clockFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_base->xFullPathname(g_base, name, size, out);
}
void* clockDlOpen(sqlite3_vfs*, const char* name) {
    return g_base->xDlOpen(g_base, name);
}
void clockDlError(sqlite3_vfs*, int size, char* out) {
    g_base->xDlError(g_base, size, out);
}
void (*clockDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_base->xDlSym(g_base, handle, symbol);
}
void clockDlClose(sqlite3_vfs*, void* handle) {
    g_base->xDlClose(g_base, handle);
}
int clockRandomness(sqlite3_vfs*, int size, char* out) {
    return g_base->xRandomness(g_base, size, out);
}
int clockSleep(sqlite3_vfs*, int microseconds) {
    return g_base->xSleep(g_base, microseconds);
}
int clockGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_base->xGetLastError ? g_base->xGetLastError(g_base, size, out) : 0;
}

// One day after the Unix epoch, a wall time of 86400 gives 1 + 2440587.5 = 2440588.5.
int clockCurrentTime(sqlite3_vfs*, double* julianDay) {
    *julianDay = Clock::shared()->wallTime() / 86400.0 + kUnixEpochJulianDay;
    return SQLITE_OK;
}
// SQLite prefers this integer form when the VFS version is 2 or more. A wall time of 1.5 seconds
// adds 1500 to the epoch.
int clockCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* julianMs) {
    *julianMs = static_cast<sqlite3_int64>(std::llround(Clock::shared()->wallTime() * 1000.0)) + kUnixEpochJulianMs;
    return SQLITE_OK;
}

int clockSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return g_base->xSetSystemCall(g_base, name, call);
}
sqlite3_syscall_ptr clockGetSystemCall(sqlite3_vfs*, const char* name) {
    return g_base->xGetSystemCall(g_base, name);
}
const char* clockNextSystemCall(sqlite3_vfs*, const char* name) {
    return g_base->xNextSystemCall(g_base, name);
}

}  // namespace

const char* sqliteClockVfsName() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Initialization registers the built-in VFSes, so it must come before the lookup of the
        // default one.
        sqlite3_initialize();
        g_base = sqlite3_vfs_find(nullptr);
        // The version tells SQLite which fields it may read. It is capped at 3, the newest layout
        // filled here, and never exceeds what the default VFS offers to forward to.
        g_vfs.iVersion = g_base->iVersion < 3 ? g_base->iVersion : 3;
        // SQLite allocates this many bytes for each file object, which the default VFS then fills,
        // so the size must be the default's own.
        g_vfs.szOsFile = g_base->szOsFile;
        g_vfs.mxPathname = g_base->mxPathname;
        g_vfs.zName = kVfsName;
        g_vfs.xOpen = clockOpen;
        g_vfs.xDelete = clockDelete;
        g_vfs.xAccess = clockAccess;
        g_vfs.xFullPathname = clockFullPathname;
        g_vfs.xDlOpen = clockDlOpen;
        g_vfs.xDlError = clockDlError;
        g_vfs.xDlSym = clockDlSym;
        g_vfs.xDlClose = clockDlClose;
        g_vfs.xRandomness = clockRandomness;
        g_vfs.xSleep = clockSleep;
        g_vfs.xCurrentTime = clockCurrentTime;
        g_vfs.xGetLastError = clockGetLastError;
        if (g_vfs.iVersion >= 2)
            g_vfs.xCurrentTimeInt64 = clockCurrentTimeInt64;
        if (g_vfs.iVersion >= 3) {
            g_vfs.xSetSystemCall = clockSetSystemCall;
            g_vfs.xGetSystemCall = clockGetSystemCall;
            g_vfs.xNextSystemCall = clockNextSystemCall;
        }
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return kVfsName;
}

}  // namespace engine
