/*
 * Plays the paired animations that tuck a dialog away and bring it back, leaving its callbacks and
 * its place in the scene untouched.
 */
#include "app/DialogHiding.h"

#include "engine/actions/Actions.h"
#include "framework/ui/scenes/DialogBase.h"

void hideDialogForChild(zorvan::DialogBase* dialog) {
    if (!dialog)
        return;
    if (engine::Node* content = dialog->getContent()) {
        // An entry animation still running would compete with the shrink over the scale.
        content->stopAllActions();
        content->runAction(engine::ScaleTo::create(0.2f, 0.0f));
    }
    dialog->runAction(engine::FadeOut::create(0.3f));
}

void showDialogAfterChild(zorvan::DialogBase* dialog, std::uint8_t bgOpacity) {
    if (!dialog)
        return;
    if (engine::Node* content = dialog->getContent()) {
        content->setOpacity(0);
        content->setScale(0.0f);
        content->stopAllActions();
        // The zero-length step jumps to 0.2 at once, so the pop lasts 0.32 s, just longer than the
        // fade.
        content->runAction(engine::Spawn::create(
            {engine::FadeIn::create(0.3f),
             engine::Sequence::create({engine::ScaleTo::create(0.0f, 0.2f), engine::ScaleTo::create(0.16f, 1.15f),
                                       engine::ScaleTo::create(0.16f, 1.0f)})}));
    }
    // A fade-out left over from hiding would otherwise keep pulling the opacity towards 0.
    dialog->stopAllActions();
    dialog->runAction(engine::FadeTo::create(0.15f, bgOpacity));
}
