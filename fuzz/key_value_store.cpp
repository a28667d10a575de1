// The key-value store opening a "prefs.db" of arbitrary bytes, then read and written as the game does.
#include "engine/platform/KeyValueStore.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    engine::KeyValueStore::resetForTest();
    const std::string name = engine::KeyValueStore::kFileName;
    for (const char* suffix : {"-wal", "-shm", "-journal", ".corrupt", ".corrupt-wal", ".corrupt-shm"})
        fuzz_support::removeFile(name + suffix);
    fuzz_support::writeFile(name, data, size);
    auto* store = engine::KeyValueStore::shared();
    (void)store->getInt("lang", -1);
    (void)store->getString("name");
    (void)store->getBool("sound", true);
    store->setInt("lang", 3);
    store->setString("name", "player");
    (void)store->flush();
    engine::KeyValueStore::resetForTest();
    return 0;
}
