#pragma once

#include "engine/base/Singleton.h"

#include <mutex>

namespace host {

/// Display cut-out insets in pixels.
struct SafeInsets {
    int bottom = 0;
    int left = 0;
    int right = 0;
    int top = 0;
};

/// The desktop stand-in for the app's Java side: registers, with the engine's Java-call layer, the
/// answers that Java classes give on a phone. The desktop program installs it at start-up; a test
/// that wants the desktop answers installs it after the fixture's reset, or registers its own.
class DesktopJavaSide {
public:
    static DesktopJavaSide* shared();

    /// Registers every answer (again after a reset). Answers read the settings below when called.
    void install();

    /// The engine support class's `getSafeInsets` "()[I" answers {bottom, left, right, top}.
    void setSafeInsets(const SafeInsets& insets);
    [[nodiscard]] SafeInsets getSafeInsets() const;

private:
    friend class engine::Singleton<DesktopJavaSide>;

    DesktopJavaSide() = default;

    mutable std::mutex m_mutex;
    SafeInsets m_insets;
};

}  // namespace host
