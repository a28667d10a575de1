#pragma once

#include "framework/ui/scenes/DialogBase.h"

#include <string>

namespace engine {
class Label;
}
namespace zorvan {
class ShallowTouches;
class SpineAnimation;
}  // namespace zorvan

class DoneProgress;

/// The dialog that closes a classic game: the score under a title and a ribbon chosen by the period record
/// it beat, a crown for a new record, the gift bar, and after its entrance at most one follow-up prompt.
/// Reports 1 when the player starts a new game or when the gift-box flow ends. Shown with
/// zorvan::show<DoneDialog>(score).
class DoneDialog : public zorvan::DialogBase {
public:
    static constexpr const char* kLayout = "layout/game/done_dialog.xml";
    static constexpr const char* kAnimation = "anim/done_dialog_anim";
    static constexpr float kTitleWidth = 510.0f;

    /// Builds the content against the records as they stood, then enters the score into them.
    virtual bool init(int score);

    /// Whether the rate-us prompt is due now; counts the showing when it answers true.
    [[nodiscard]] static bool canShowRate();

    [[nodiscard]] DoneProgress* getProgress() const { return m_progress; }
    [[nodiscard]] bool isNewRecord() const { return m_newRecord; }

    void onExit() override;

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;

private:
    void onEnterAnimationFinished();
    void showSpines();
    void showParticles();
    void slideInProgress();
    void finishEntrance();
    void showFollowUpPrompt();

    engine::Label* m_scoreLabel = nullptr;        // the content's child
    DoneProgress* m_progress = nullptr;           // the content's child
    zorvan::ShallowTouches* m_blocker = nullptr;  // our child until "finish"
    int m_score = 0;
    bool m_newRecord = false;
};

/// Builds a done-dialog skeleton "spine/done/done_best_<name>" on the parent, plays "done_<name>_start" once
/// on track 1 and then "done_<name>_stop" on track 2 for ever. nullptr when the files are missing.
zorvan::SpineAnimation* createDoneSpine(engine::Node* parent, const std::string& name);
