#pragma once

#include <functional>

namespace engine {

/// Singletons register how to return to their first-use state; Director::resetForTest() runs every
/// hook, in registration order, so each test starts from a clean process without a list to maintain.
void registerResetHook(std::function<void()> hook);
void runResetHooks();

}  // namespace engine
