/*
 * An instant action that holds a track, an animation name and a loop flag, and passes them to the
 * target's setAnimation when update runs. Copies go through create, so they carry the same three
 * values.
 */
#include "framework/ui/documents/SpineAction.h"

#include "framework/ui/widgets/SpineAnimation.h"

namespace zorvan {

SpineAction* SpineAction::create(int track, const std::string& name, bool loop) {
    auto* action = new SpineAction();
    return engine::finishCreate(action, action->init(track, name, loop));
}

bool SpineAction::init(int track, const std::string& name, bool loop) {
    m_track = track;
    m_name = name;
    m_loop = loop;
    return true;
}

SpineAction* SpineAction::clone() const {
    return create(m_track, m_name, m_loop);
}

SpineAction* SpineAction::reverse() const {
    return clone();
}

void SpineAction::update(float t) {
    ActionInstant::update(t);
    execute();
}

void SpineAction::execute() {
    // The target's type is checked at run time; a null target fails the cast too.
    if (auto* spine = dynamic_cast<SpineAnimation*>(m_target))
        spine->setAnimation(m_track, m_name, m_loop);
}

}  // namespace zorvan
