/*
 * A shared clock that gives steady and wall time either from the system or, in stepped mode, from
 * stored values that move only when told to. A mutex guards the mode, both times and the zone.
 */
#include "engine/base/Clock.h"

#include <cmath>
#include <cstdlib>

namespace engine {

Clock* Clock::shared() {
    static Clock clock;
    return &clock;
}

std::chrono::nanoseconds Clock::steadyNow() const {
    std::lock_guard lock(m_mutex);
    if (m_stepped)
        return m_steady;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

double Clock::wallTime() const {
    std::lock_guard lock(m_mutex);
    if (m_stepped)
        return m_wall;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

// Rounds down, so -0.5 becomes -1 where a plain cast would give 0. The lock is taken inside
// wallTime().
std::time_t Clock::wallSeconds() const {
    return static_cast<std::time_t>(std::floor(wallTime()));
}

void Clock::setStepped(double wallStart) {
    std::lock_guard lock(m_mutex);
    m_stepped = true;
    m_steady = std::chrono::nanoseconds{0};
    m_wall = wallStart;
}

void Clock::setReal() {
    std::lock_guard lock(m_mutex);
    m_stepped = false;
}

bool Clock::isStepped() const {
    std::lock_guard lock(m_mutex);
    return m_stepped;
}

void Clock::advance(double seconds) {
    std::lock_guard lock(m_mutex);
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!m_stepped || !(seconds > 0.0))
        return;
    m_steady += std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
    m_wall += seconds;
}

// Shows only in stepped mode; steady time does not move with it.
void Clock::setWallTime(double seconds) {
    std::lock_guard lock(m_mutex);
    m_wall = seconds;
}

void Clock::setTimeZone(const std::string& zone) {
    std::lock_guard lock(m_mutex);
    m_zone = zone;
    if (zone.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", zone.c_str(), 1);
    }
    // Makes the C library reread TZ, which applies to the whole process.
    tzset();
}

std::string Clock::timeZone() const {
    std::lock_guard lock(m_mutex);
    return m_zone;
}

}  // namespace engine
