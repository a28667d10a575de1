/*
 * Builds the daily task popup and its rows, and turns a press in a row into a claim, a skip video
 * or a jump to another dialog. The dialog takes today's tasks from the manager and gives each to a
 * cell, which fills its layout from the task and shows the buttons that the task's state allows.
 * Cells listen for video answers while on stage, and a pending flag tells which of them asked. A
 * skipped task is raised to its target and saved first, then follows the same claim path as a
 * pressed claim button.
 */
#include "meta/DailyTaskDialog.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/ui/ListView.h"
#include "framework/core/DocumentUtils.h"
#include "framework/core/TimeUtils.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/text/LocalizedFormat.h"
#include "framework/ui/text/TimeTexts.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "framework/ui/widgets/SpineAnimation.h"
#include "meta/CoinAnimation.h"
#include "meta/DailyTaskManager.h"
#include "meta/Task.h"
#include "meta/TaskGiftDialog.h"
#include "online/FollowUsDialog.h"
#include "online/SignInDialog.h"
#include "services/AdManager.h"
#include "services/AttTrackDialog.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

using nlohmann::json;

// Six tasks or more switch the panel to the tall sizes below; the seven daily rows alone are
// enough for that.
constexpr std::size_t kCompactListLimit = 5;
const engine::Size kTallContent(658, 1006);
const engine::Size kTallList(600, 800);

/// The reward picture of the cell.
std::string rewardIcon(Task& task) {
    switch (task.getData().rewardKind) {
        case TaskData::kRewardGiftBox:
            return "daily_task/img_box.png";
        case TaskData::kRewardRotates:
            return "daily_task/img_rotate_s.png";
        default:
            // Whatever is neither a box nor rotates is shown as coins: an amount of 99 picks the
            // first picture, 100 already the second.
            return task.getRewardAmount() < 100 ? "daily_task/img_coins_1.png" : "daily_task/img_coins_2.png";
    }
}

// Capped, so a progress of 12 with a target of 10 is shown as 10. The skip subtracts this value
// from the target and relies on the cap to get no negative difference.
int shownProgress(const Task& task) {
    return std::min(task.getProgress(), task.getData().target);
}

// A progress of 3 with a target of 4 gives 0.75 and so 75. A target of zero or below cannot be
// divided by sensibly and counts as a full bar.
float percentOf(const Task& task) {
    const int target = task.getData().target;
    return target > 0 ? static_cast<float>(shownProgress(task)) / static_cast<float>(target) * 100.0f : 100.0f;
}

std::string progressText(const Task& task) {
    return zorvan::to_string("%d / %d", shownProgress(task), task.getData().target);
}

// Lets callers pass the result of a lookup directly: a layout without that node is simply left
// alone.
void setShown(engine::Node* node, bool shown) {
    if (node)
        node->setVisible(shown);
}

}  // namespace

// --- TaskCell

bool TaskCell::init(Task* task) {
    if (!task || !engine::Widget::init())
        return false;
    // Has to be set before showState, which reads the task through this member.
    m_task = task;
    const json params = {
        {"icon", rewardIcon(*task)},
        {"amount", zorvan::to_string("x%d", task->getRewardAmount())},
        {"task_bg",
         task->getData().type == TaskData::kTypeLogin ? "daily_task/img_login_bg.png" : "daily_task/img_task_bg.png"},
        // Through the checked formatter: a translation whose conversions do not fit is never a format.
        {"desc", zorvan::formatLocalized(task->getDescKey(), task->getData().target)},
        {"percent", std::to_string(percentOf(*task))},
        {"label_progress", progressText(*task)},
    };
    m_content = zorvan::makeNodeWithXml(this, kLayout, params);
    // A false result makes reloadListView log the failure and go on with the next task.
    if (!m_content)
        return false;
    // The cell takes over the size of its layout, so the list arranges it by its real extent.
    setContentSize(m_content->getContentSize());
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    m_content->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    zorvan::Align(m_content).centerX().centerY();
    if (engine::Node* amount = zorvan::findChildById(m_content, "amount")) {
        zorvan::Align(amount).centerY(-37.0f);
        amount->setPositionX(90.0f);
    }
    showState();

    // Captured by value in both callbacks, because they run after init has returned.
    const json state = {{"state", task->getKey()}};
    if (auto* claim = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_claim")) {
        claim->setCallBack([this, state] {
            Stats::onEvent("Daily_task_clam_click", state);
            playClaimAnimation();
        });
    }
    if (auto* skip = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_skip")) {
        skip->setCallBack([this, state] {
            Stats::onEvent("Daily_task_skip_click", state);
            requestSkip();
        });
    }
    return true;
}

// Claimed outranks finished: a claimed task shows only the mark, a finished one the claim button
// with its light, an unfinished one the skip button. The "go" button starts hidden and is brought
// back below for the three task types that another dialog completes.
void TaskCell::showState() {
    engine::Node* claim = zorvan::findChildById(m_content, "btn_claim");
    engine::Node* light = zorvan::findChildById(m_content, "board_light");
    engine::Node* confirm = zorvan::findChildById(m_content, "ic_confirm");
    engine::Node* skip = zorvan::findChildById(m_content, "btn_skip");
    auto* go = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_go");
    const bool claimed = m_task->isClaimed();
    const bool finished = m_task->isFinished();
    setShown(claim, !claimed && finished);
    setShown(light, !claimed && finished);
    setShown(confirm, claimed);
    setShown(skip, !claimed && !finished);
    setShown(go, false);

    const int type = m_task->getData().type;
    if (type != TaskData::kTypeAttTrack && type != TaskData::kTypeSignIn && type != TaskData::kTypeFollowUs)
        return;
    // These tasks are done elsewhere: no video skips them.
    setShown(skip, false);
    // A finished task of these types keeps the claim button set above and needs no way to the
    // other dialog.
    if (finished || !go)
        return;
    go->setVisible(true);
    if (type == TaskData::kTypeAttTrack) {
        go->setCallBack([] {
            Stats::onEvent("Daily_task_ATT_click");
            (void)zorvan::show<AttTrackDialog>();
        });
    } else if (type == TaskData::kTypeSignIn) {
        go->setCallBack([] {
            Stats::onEvent("Daily_task_login_click");
            (void)zorvan::show<SignInDialog>();
        });
    } else {
        go->setCallBack([this] {
            Stats::onEvent("Daily_task_fb_follow");
            if (auto* dialog = zorvan::show<FollowUsDialog>()) {
                // The dialog may outlive this cell (the list closed under it): it finds the cell by name.
                engine::RefPtr<TaskCell> cell(this);
                // The callback holds a counted reference, so the cell stays alive until the
                // callback is dropped. A cell that has left the stage meanwhile is not updated,
                // and a result other than 0 changes nothing.
                dialog->setCallback([cell](int result) {
                    if (result == 0 && cell->isRunning())
                        cell->updateState();
                });
            }
        });
    }
}

void TaskCell::showProgressText() {
    if (auto* label = zorvan::findChildById<engine::Label>(m_content, "label_progress"))
        label->setString(progressText(*m_task));
}

void TaskCell::fillBar() {
    if (auto* bar = zorvan::findChildById<engine::ProgressTimer>(m_content, "progress"))
        bar->runAction(engine::ProgressTo::create(0.2f, 100.0f));
}

// Sets the marks without asking for the task's state, so call it only once the task is complete.
// The text does come from the task, whose progress must therefore be raised beforehand.
void TaskCell::updateState() {
    setShown(zorvan::findChildById(m_content, "btn_go"), false);
    setShown(zorvan::findChildById(m_content, "ic_confirm"), true);
    fillBar();
    showProgressText();
}

// The reward is secured before anything moves: when the box dialog or the collecting fails, the
// method returns with the buttons untouched and the player can press again.
void TaskCell::playClaimAnimation() {
    if (m_task->getData().rewardKind == TaskData::kRewardGiftBox) {
        // The box claims and pays the task as it closes.
        if (!zorvan::show<TaskGiftDialog>(m_task.get()))
            return;
    } else {
        // Claimed now, paid once by the reveal, which credits its coins also when it is cut short.
        if (!m_task->collectReward())
            return;
        CoinAnimation::show(m_task->getRewardAmount(), true, false, 0.0f, 0.0f);
    }
    if (engine::Node* claim = zorvan::findChildById(m_content, "btn_claim")) {
        // Drops whatever still animates the button, so no earlier action works against the fade.
        claim->stopAllActions();
        claim->runAction(engine::Sequence::create({engine::FadeOut::create(0.1f), engine::Hide::create()}));
    }
    popClaimedMark();
    setShown(zorvan::findChildById(m_content, "board_light"), false);
}

// The mark waits 0.1 s, while the claim button fades, then grows to 1.4 and settles at 1.0, which
// takes 0.3 s in all.
void TaskCell::popClaimedMark() {
    engine::Node* confirm = zorvan::findChildById(m_content, "ic_confirm");
    if (!confirm)
        return;
    // Shrunk before it becomes visible; otherwise it would show at full size during the delay.
    confirm->setScale(0.0f);
    confirm->setVisible(true);
    confirm->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.1f, 1.4f), engine::ScaleTo::create(0.1f, 1.0f)}));
}

void TaskCell::requestSkip() {
    if (engine::Node* list = getParent()) {
        // Clearing the others keeps one video from completing two tasks when a second skip is
        // pressed before the first has been answered. Children that are not task cells are passed
        // over.
        for (engine::Node* sibling : list->getChildren()) {
            if (auto* cell = dynamic_cast<TaskCell*>(sibling); cell && cell != this)
                cell->m_skipPending = false;
        }
    }
    // Set before the video is requested, so that even an answer given during the call finds this
    // cell waiting.
    m_skipPending = true;
    AdManager::shared()->showRewarded(kSkipPlacement);
}

void TaskCell::onRewardReceived(int placement) {
    if (placement != kSkipPlacement || !m_skipPending)
        return;
    // Cleared before the work, so a repeated answer for the same video is ignored.
    m_skipPending = false;
    const int target = m_task->getData().target;
    // A progress of 3 with a target of 10 is raised by 7; a task already at its target is raised
    // by 0.
    m_task->increase(target - shownProgress(*m_task));
    // The task is raised directly and not through addProgress, which would have saved, so the save
    // is made here. It precedes the animation, so the paid-for progress does not depend on the
    // animation reaching its end.
    DailyTaskManager::shared()->saveData();
    playSkipAnimation();
}

void TaskCell::onRewardFailed(int placement) {
    if (placement == kSkipPlacement)
        m_skipPending = false;
}

void TaskCell::playSkipAnimation() {
    if (m_skipPlayed)
        return;
    // Nothing resets this flag, so a cell plays the skip, and the claim that ends it, a single
    // time.
    m_skipPlayed = true;
    fillBar();
    showProgressText();
    engine::Node* skip = zorvan::findChildById(m_content, "btn_skip");
    if (!skip) {
        // With no button to fade there is no action to hang the claim on, so it follows at once.
        playClaimAnimation();
        return;
    }
    // The claim starts after 0.1 s and 0.15 s, by which time the 0.2 s filling of the bar is over.
    skip->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.1f), engine::FadeOut::create(0.15f),
                                  engine::Hide::create(), engine::CallFunc::create([this] { playClaimAnimation(); })}));
}

// Registration lasts exactly as long as the cell is on stage; onExit takes it back, so the ad
// service keeps no pointer to a cell that was removed.
void TaskCell::onEnter() {
    engine::Widget::onEnter();
    AdManager::shared()->addAdListener(this);
}

void TaskCell::onExit() {
    AdManager::shared()->removeAdListener(this);
    // A cell that comes back later must not take the answer to a video requested before it left.
    m_skipPending = false;
    engine::Widget::onExit();
}

// --- DailyTaskDialog

bool DailyTaskDialog::init() {
    // Refreshed before the base is set up, so that content built from then on reads today's tasks
    // and not those of a day that is over.
    DailyTaskManager::shared()->checkDailyTaskRefresh();
    return DialogBase::init(0.0f);
}

void DailyTaskDialog::makeContent() {
    setBgOpacity(205);
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nullptr);
    if (!m_content)
        return;
    // These lookups may find nothing; reloadListView and update test the pointers before use.
    m_timeLabel = zorvan::findChildById<engine::Label>(m_content, "time");
    m_watchSpine = zorvan::findChildById<zorvan::SpineAnimation>(m_content, "watch_spine");
    m_list = zorvan::findChildById<engine::ListView>(m_content, "list_tasks");
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close")) {
        close->setCallBack([this] {
            Stats::onEvent("Daily_task_page_close");
            dismiss();
        });
    }
    reloadListView();
    updateTime();
}

void DailyTaskDialog::reloadListView() {
    if (!m_list)
        return;
    m_list->removeAllItems();
    m_list->setScrollBarPositionFromCorner({3.0f, 0.0f});
    m_list->setScrollBarColor({255, 255, 255});
    m_list->setScrollBarWidth(5.0f);

    // A copy: the cells retain their tasks, and a rebuild of the manager's list must not pull them away.
    const engine::RefVector<Task> tasks = DailyTaskManager::shared()->getTasks();
    // Stays at -1 when every listed task is claimed, and the list is then not moved.
    long firstUnclaimed = -1;
    for (Task* task : tasks) {
        auto* cell = zorvan::create<TaskCell>(task);
        if (!cell) {
            engine::log("[DailyTask] a task cell could not be built; the task is not listed");
            continue;
        }
        // The number of rows before the push is the position this cell is about to take. After two
        // claimed tasks it is 2, or 1 if one of their cells could not be built.
        if (firstUnclaimed < 0 && !task->isClaimed())
            firstUnclaimed = static_cast<long>(m_list->getItems().size());
        m_list->pushBackCustomItem(cell);
    }

    if (tasks.size() > kCompactListLimit) {
        // Measured before the resize. On a second reload the panel already has the height 1006, so
        // the difference is 0 and the close button does not drift upwards.
        const float grown = kTallContent.height - m_content->getContentSize().height;
        m_content->setContentSize(kTallContent);
        // The close button keeps its corner of the grown panel.
        if (engine::Node* close = zorvan::findChildById(m_content, "btn_close"))
            close->setPositionY(close->getPositionY() + grown);
        // Anchored at its top edge, the list hangs from the y set below: 1006 - 146 = 860, and
        // with a height of 800 it ends at 60.
        m_list->setAnchorPoint({0.5f, 1.0f});
        m_list->setContentSize(kTallList);
        const engine::Size& size = m_content->getContentSize();
        if (engine::Node* title = zorvan::findChildById(m_content, "title"))
            title->setPosition(size.width / 2, size.height - 60.0f);
        if (engine::Node* ranking = zorvan::findChildById(m_content, "ic_ranking"))
            ranking->setPosition(size.width / 2, size.height - 126.0f);
        m_list->setPosition(size.width / 2, size.height - 146.0f);
    }
    // The rows must have their places before the jump, which would otherwise aim at positions not
    // yet computed.
    m_list->forceDoLayout();
    // The list position of that task: the sign-in and follow rows may stand before it.
    if (firstUnclaimed >= 0)
        m_list->jumpToItem(static_cast<std::size_t>(firstUnclaimed), engine::Vec2::ZERO, engine::Vec2::ZERO);
}

void DailyTaskDialog::updateTime() {
    // Removing the old entry first lets this be called repeatedly without a second timer under the
    // same key.
    unschedule(kTimeUpdateKey);
    schedule([this](float dt) { update(dt); }, 1.0f, kTimeUpdateKey);
    // The first scheduled tick is a second away; this call fills the label until then.
    update(0.0f);
}

void DailyTaskDialog::update(float) {
    if (!m_timeLabel)
        return;
    m_timeLabel->setString(zorvan::formatDuration(zorvan::getRemainTimeToday()));
    // Measured after the new text is set, because the width changes with the digits. At a scaled
    // width of 120 the watch goes to -60 and the label to 20 from the centre.
    const float width = m_timeLabel->getContentSize().width * m_timeLabel->getScaleX();
    if (m_watchSpine)
        zorvan::Align(m_watchSpine).centerX(-0.5f * width);
    zorvan::Align(m_timeLabel).centerX(20.0f);
}
