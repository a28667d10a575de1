#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// A hint session: tells the system how long recurring work took, so it can size the CPU.
class PerformanceHintSession {
public:
    virtual ~PerformanceHintSession() = default;
    virtual void reportActualWorkDuration(std::int64_t nanoseconds) = 0;
    virtual void updateTargetWorkDuration(std::int64_t nanoseconds) = 0;
};

/// The system's performance-hint service. A desktop has none: the default manager is unavailable.
/// Tests install a fake with setShared.
class PerformanceHintManager {
public:
    virtual ~PerformanceHintManager() = default;

    /// The current manager (the unavailable desktop one unless replaced).
    static PerformanceHintManager* shared();
    /// Replaces the manager; nullptr restores the desktop one. Not while IO work runs.
    static void setShared(std::unique_ptr<PerformanceHintManager> manager);

    [[nodiscard]] virtual bool isAvailable() const { return false; }
    /// A session of `type` (1: recurring work) for the target duration; nullptr when unavailable.
    virtual std::unique_ptr<PerformanceHintSession> createSession(int type, std::int64_t targetNanoseconds);
};

}  // namespace engine
