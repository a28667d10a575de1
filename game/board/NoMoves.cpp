/*
 * Shows a timed notice without buttons. makeContent creates the words invisible and starts the
 * closing timer, and the two animation overrides fade the dimmed background and the words
 * separately.
 */
#include "game/board/NoMoves.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"

void NoMoves::makeContent() {
    m_content = zorvan::makeBoldLabel(nullptr, zorvan::L_STR("NO MOVES"), 60, engine::Color4B(255, 255, 255, 255));
    if (!m_content)
        return;
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    m_content->setPosition(visible.width / 2.0f, visible.height / 2.0f + 100.0f);
    m_content->setOpacity(0);
    scheduleOnce(
        [this](float) {
            // The callback hears 0 before the dialog starts to close.
            notifyCallback(0);
            dismiss();
        },
        kShowSeconds, "auto_dismiss");
}

void NoMoves::showEnterAnimation(float delay) {
    setOpacity(0);
    stopAllActions();
    // Dims to 153 of 255, which is 60 percent. Only this fade waits for `delay`; the words always
    // start after 0.5 s.
    runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(0.8f, 153)}));
    if (m_content) {
        m_content->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::FadeIn::create(0.8f)}));
    }
}

void NoMoves::showExitAnimation() {
    if (m_content)
        m_content->runAction(engine::FadeOut::create(0.2f));
    // Removal waits 0.45 s, so the 0.2 s fade of the words can finish first.
    runAction(engine::Sequence::create({engine::DelayTime::create(0.45f), engine::RemoveSelf::create()}));
}
