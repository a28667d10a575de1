#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

namespace engine {

/// The one source of time: monotonic time, wall time and the time zone.
/// In real mode both clocks follow the system. In stepped mode (tests, and anything that wants
/// deterministic time) they only move when `advance` is called; `Director::step` advances them by dt.
class Clock {
public:
    static Clock* shared();

    /// Monotonic time since an arbitrary origin.
    [[nodiscard]] std::chrono::nanoseconds steadyNow() const;
    /// Seconds since the Unix epoch, with a fraction.
    [[nodiscard]] double wallTime() const;
    /// Whole seconds since the Unix epoch, as time(nullptr) would answer.
    [[nodiscard]] std::time_t wallSeconds() const;

    /// Switches to stepped time, starting at the given wall time (seconds since the epoch).
    void setStepped(double wallStart);
    /// Back to the system's clocks.
    void setReal();
    [[nodiscard]] bool isStepped() const;
    /// Moves stepped time forward by seconds (negative values are ignored for the monotonic clock).
    void advance(double seconds);
    /// Sets the stepped wall time, leaving the monotonic clock where it is (a user changing the date).
    void setWallTime(double seconds);

    /// Sets the process time zone (a TZ value such as "Europe/Berlin" or "UTC") and reloads it.
    void setTimeZone(const std::string& zone);
    [[nodiscard]] std::string timeZone() const;

private:
    mutable std::mutex m_mutex;
    bool m_stepped = false;
    std::chrono::nanoseconds m_steady{0};
    double m_wall = 0.0;
    std::string m_zone;
};

}  // namespace engine
