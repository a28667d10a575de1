#pragma once

#include <functional>

namespace zorvan {

/// Queues `work` on the engine's single IO worker (FIFO, one task at a time) and returns at once.
/// `targetNs` is the target duration of the performance-hint session the work reports to where the
/// platform has one (every caller passes 300000); it is not a delay. Work that must reach the scene
/// graph posts its result to the main thread itself. An exception escaping `work` is caught and logged.
void runInIOThread(const std::function<void()>& work, long long targetNs);

}  // namespace zorvan
