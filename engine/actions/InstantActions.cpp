/*
 * Implements actions that take effect in a single update(): placing, showing, hiding or removing a
 * node, or calling a function. Each update() lets ActionInstant do its part first and then applies
 * the effect, which the node actions skip when there is no target. The factories and clones hand
 * their new object to finishCreate(), and a clone carries over the settings but not the target.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

// ---------------------------------------------------------------- Place

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    return finishCreate(action, action->initWithPosition(position, false));
}

Place* Place::createWithX(float x) {
    auto* action = new Place();
    // The y of 0 is a filler that update() does not read while the keep-y flag is set.
    return finishCreate(action, action->initWithPosition(Vec2(x, 0.0f), true));
}

bool Place::initWithPosition(const Vec2& position, bool keepY) {
    m_position = position;
    m_keepY = keepY;
    return true;
}

Place* Place::clone() const {
    auto* action = new Place();
    return finishCreate(action, action->initWithPosition(m_position, m_keepY));
}

void Place::update(float t) {
    ActionInstant::update(t);
    if (!m_target)
        return;
    // The y is read now and not at creation: with x = 10, a target at (3, 7) goes to (10, 7).
    m_target->applyPosition(m_keepY ? Vec2(m_position.x, m_target->getPositionY()) : m_position);
}

// ---------------------------------------------------------------- CallFunc

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    return finishCreate(action, action->initWithFunction(std::move(function)));
}

bool CallFunc::initWithFunction(std::function<void()> function) {
    m_function = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const {
    auto* action = new CallFunc();
    // Copies the stored function, so this action keeps its own and both can run.
    return finishCreate(action, action->initWithFunction(m_function));
}

void CallFunc::update(float t) {
    ActionInstant::update(t);
    // This object stays alive through the call: the manager (or the group holding it) retains it.
    if (m_function)
        m_function();
}

// ---------------------------------------------------------------- RemoveSelf

RemoveSelf* RemoveSelf::create() {
    return finishCreate(new RemoveSelf());
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

void RemoveSelf::update(float t) {
    ActionInstant::update(t);
    // Kept as the last step, because the cleanup also covers the target's actions, this one
    // included.
    if (m_target)
        m_target->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- Show, Hide

Show* Show::create() {
    return finishCreate(new Show());
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float t) {
    ActionInstant::update(t);
    if (m_target)
        m_target->setVisible(true);
}

Hide* Hide::create() {
    return finishCreate(new Hide());
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float t) {
    ActionInstant::update(t);
    if (m_target)
        m_target->setVisible(false);
}

}  // namespace engine
