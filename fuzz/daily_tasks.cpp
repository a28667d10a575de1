// The day's tasks: the MessagePack file "dailyTask" in the writable directory, read when the manager is
// first used, then what the task list and the hooks read of every task, a scoring move, progress and claims
// as the task dialog drives them, a save and a reload.
#include "fuzz/support/FuzzSupport.h"
#include "meta/DailyTaskManager.h"
#include "meta/Task.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::writeFile(DailyTaskManager::kFileName, data, size);
    fuzz_support::resetEngine();
    DailyTaskManager* manager = DailyTaskManager::shared();
    for (Task* task : manager->getTasks()) {
        (void)task->getRewardAmount();
        (void)task->getKey();
        (void)task->getDesc();
    }
    manager->onGotScore(100);
    for (Task* task : manager->getTasks()) {
        (void)task->increase(1);
        if (task->isFinished())
            (void)task->collectReward();
    }
    manager->saveData();
    manager->loadData();
    manager->checkDailyTaskRefresh();
    fuzz_support::step();  // the frame's end releases the tasks a reload let go, as in the game
    return 0;
}
