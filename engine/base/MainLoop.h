#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// What the main loop runs besides the frame: the functions posted to the main thread, drained by
/// `Director::step` in FIFO order, and the end hooks, run once when the loop is asked to end. It lives
/// below the scene so that the platform services (IO queue, HTTP client, audio, key-value store) reach
/// the main thread without knowing the director.
class MainLoop {
public:
    /// The loop, created on first use; a reset throws it away with what it holds.
    static MainLoop* shared();

    /// Thread-safe: fn runs on the main thread at the next drain, never inside this call.
    void postToMain(std::function<void()> fn);
    /// Main thread: runs what was posted before this call, in order; posts made meanwhile wait for the
    /// next drain.
    void drainPosted();
    /// Main thread: sleeps until something is posted or `timeout` passes, as a frame loop waits for its next
    /// frame; true when something waits for the next drain. Returns at once when something already waits.
    bool waitForPosted(std::chrono::milliseconds timeout);
    /// Thread-safe. The hooks run, in the order they were added, when the loop is asked to end.
    void addEndHook(std::function<void()> hook);
    /// Main thread: runs every end hook (the director calls this once, from `end`).
    void runEndHooks();

private:
    std::mutex m_mutex;
    std::condition_variable m_postedChanged;
    std::vector<std::function<void()>> m_posted;
    std::vector<std::function<void()>> m_endHooks;
};

}  // namespace engine
