#pragma once

#include "host/desktop/TouchScript.h"

#include <cstddef>
#include <string>

namespace host {

/// Plays a touch script into the running game as its times come due. Touches go to touch 0 of the
/// director's event dispatcher, keys are pressed and released, and a shot saves the frame drawn last.
/// Main thread.
class ScriptPlayer {
public:
    explicit ScriptPlayer(TouchScript script) : m_script(std::move(script)) {}

    /// Delivers, in script order, every event due at `time` (seconds from the first frame). The caller
    /// calls it right after the frame of that time is drawn, so a shot due then saves that frame and input
    /// due then shows from the next one. False, with the reason in `error`, when a shot cannot be written.
    [[nodiscard]] bool deliverDue(double time, std::string& error);
    /// True once every event was delivered (at once for an empty script).
    [[nodiscard]] bool isFinished() const { return m_next >= m_script.events().size(); }
    /// Whether deliverDue(time) would deliver anything (a shot, a touch, a key); asked before that frame is drawn.
    [[nodiscard]] bool hasEventDue(double time) const;
    /// Whether the script is finished once deliverDue(time) has run.
    [[nodiscard]] bool isFinishedBy(double time) const;

private:
    TouchScript m_script;
    std::size_t m_next = 0;
};

}  // namespace host
