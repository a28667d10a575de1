#pragma once

#include "engine/base/ResetHooks.h"

#include <atomic>
#include <mutex>

namespace engine {

/// The one way a process-wide object is kept. `get` makes it with `new T()` on first use; the reset hooks
/// (Director::resetForTest) destroy it, and the next `get` makes a fresh one, so a reset can never forget a
/// field. A class with a private constructor or destructor befriends `Singleton<T>`; its `shared()` returns
/// `Singleton<T>::get()`. Thread-safe; a pointer kept across a reset dangles, as the object it named is gone.
template <class T>
class Singleton {
public:
    /// The instance, made on first use and again after a reset.
    [[nodiscard]] static T* get() {
        T* instance = s_instance.load(std::memory_order_acquire);
        return instance ? instance : make();
    }
    /// The instance if one exists; never makes one.
    [[nodiscard]] static T* peek() { return s_instance.load(std::memory_order_acquire); }
    /// Destroys the instance now (the reset hook, or a test); the next `get` makes a fresh one.
    static void reset() {
        T* instance = nullptr;
        {
            std::lock_guard lock(s_mutex);
            instance = s_instance.exchange(nullptr, std::memory_order_acq_rel);
        }
        delete instance;  // outside the lock: a destructor may reach other singletons, or this one anew
    }

private:
    static T* make() {
        std::lock_guard lock(s_mutex);
        T* instance = s_instance.load(std::memory_order_relaxed);
        if (instance)
            return instance;  // another thread made it meanwhile
        if (!s_hookRegistered) {
            registerResetHook([] { reset(); });
            s_hookRegistered = true;
        }
        instance = new T();
        s_instance.store(instance, std::memory_order_release);
        return instance;
    }

    static inline std::atomic<T*> s_instance{nullptr};
    static inline std::mutex s_mutex;
    static inline bool s_hookRegistered = false;  // guarded by s_mutex
};

}  // namespace engine
