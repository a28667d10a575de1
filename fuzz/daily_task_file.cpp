// The daily-task file "dailyTask" (MessagePack) in the writable directory.
#include "fuzz/support/FuzzSupport.h"
#include "meta/DailyTaskManager.h"
#include "meta/Task.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::writeFile(DailyTaskManager::kFileName, data, size);
    DailyTaskManager* tasks = DailyTaskManager::shared();
    tasks->loadData();
    // What the list and the hooks read of every loaded task.
    for (Task* task : tasks->getTasks()) {
        (void)task->getRewardAmount();
        (void)task->getKey();
        (void)task->getDesc();
    }
    tasks->onGotScore(100);
    tasks->checkDailyTaskRefresh();
    fuzz_support::step();  // the frame's end releases the tasks a reload let go, as in the game
    return 0;
}
