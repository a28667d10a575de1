// The day's tasks: the MessagePack file "dailyTask" in the writable directory, read when the manager is
// first used, then the tasks' progress, rewards and a save as the task dialog drives them.
#include "fuzz/support/FuzzSupport.h"
#include "meta/DailyTaskManager.h"
#include "meta/Task.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::writeFile(DailyTaskManager::kFileName, data, size);
    fuzz_support::resetEngine();
    DailyTaskManager* manager = DailyTaskManager::shared();
    for (const auto& task : manager->getTasks()) {
        (void)task->increase(1);
        if (task->isFinished())
            (void)task->collectReward();
    }
    manager->saveData();
    manager->loadData();
    return 0;
}
