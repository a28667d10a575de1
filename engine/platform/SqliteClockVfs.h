#pragma once

namespace engine {

/// The name of a SQLite VFS that hands every call to the default VFS, except that its current time is the
/// engine clock's wall time: a connection opened through it sees date('now') follow Clock::shared(), so tests
/// can pin the day. Registered (not as the default) on the first call; safe from any thread.
const char* sqliteClockVfsName();

}  // namespace engine
