#pragma once

#include "engine/base/Geometry.h"
#include "engine/events/KeyCode.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

/// A scripted session of touches, keys and screenshots for the desktop program, one event a line:
///
///     <seconds> down|move|up <x> <y>     touch 0, in design points with y up
///     <seconds> key back|backspace       the key pressed and released
///     <seconds> shot <file>              the frame drawn at that time, as a PNG
///
/// `#` starts a comment, blank lines are skipped, and times never decrease.
class TouchScript {
public:
    enum class Kind { Down, Move, Up, Key, Shot };

    struct Event {
        double time = 0.0;  // seconds from the first frame
        Kind kind = Kind::Down;
        engine::Vec2 point;                           // Down, Move, Up
        engine::KeyCode key = engine::KeyCode::None;  // Key
        std::string file;                             // Shot
        int line = 0;                                 // 1-based, for messages
    };

    struct Error {
        int line = 0;
        std::string message;
    };

    /// The script of `text`, or nullopt with the first bad line in `error`.
    [[nodiscard]] static std::optional<TouchScript> parse(const std::string& text, Error& error);

    [[nodiscard]] const std::vector<Event>& events() const { return m_events; }
    [[nodiscard]] bool empty() const { return m_events.empty(); }
    /// The time of the last event, 0 for an empty script.
    [[nodiscard]] double lastTime() const { return m_events.empty() ? 0.0 : m_events.back().time; }

private:
    std::vector<Event> m_events;
};

}  // namespace host
