#include "host/desktop/ScriptPlayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

#include <filesystem>

namespace host {
namespace {

// Frame times are whole frames of 1/60 s summed in double; a script time written as 0.1 is that frame.
constexpr double kTimeTolerance = 1e-9;

}  // namespace

bool ScriptPlayer::deliverDue(double time, std::string& error) {
    engine::Director* director = engine::Director::shared();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    const auto& events = m_script.events();
    while (m_next < events.size() && events[m_next].time <= time + kTimeTolerance) {
        const TouchScript::Event& event = events[m_next++];
        switch (event.kind) {
            case TouchScript::Kind::Down:
                dispatcher->injectTouchBegan(0, event.point);
                break;
            case TouchScript::Kind::Move:
                dispatcher->injectTouchMoved(0, event.point);
                break;
            case TouchScript::Kind::Up:
                dispatcher->injectTouchEnded(0, event.point);
                break;
            case TouchScript::Kind::Key:
                dispatcher->injectKeyPressed(event.key);
                dispatcher->injectKeyReleased(event.key);
                break;
            case TouchScript::Kind::Shot: {
                // Relative to where the program was started, like every path on its command line; the
                // file utilities would otherwise put it under the writable directory.
                std::error_code ignored;
                const std::string path = std::filesystem::absolute(event.file, ignored).string();
                if (!director->writeLastFrame(path)) {
                    error = "line " + std::to_string(event.line) + ": cannot write the shot \"" + event.file + "\"";
                    return false;
                }
                break;
            }
        }
    }
    return true;
}

bool ScriptPlayer::hasEventDue(double time) const {
    const auto& events = m_script.events();
    return m_next < events.size() && events[m_next].time <= time + kTimeTolerance;
}

bool ScriptPlayer::isFinishedBy(double time) const {
    const auto& events = m_script.events();
    return events.empty() || events.back().time <= time + kTimeTolerance;
}

}  // namespace host
