// The zip reader on arbitrary bytes, directly and through the zip resource reader, with every entry read.
#include "engine/platform/ZipReader.h"
#include "framework/platform/services/ZipResLoader.h"
#include "fuzz/support/FuzzSupport.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    const std::string path = fuzz_support::writeFile("archive.zip", data, size);
    // A file the reader refuses skips this block, but the loader below still gets the same path,
    // so broken archives reach both.
    if (auto reader = engine::ZipReader::open(path)) {
        const std::vector<std::string> entries = reader->getAllEntries();
        // Caps the entries read by name at 16, so an archive listing thousands of them cannot
        // stall one input.
        for (std::size_t i = 0; i < entries.size() && i < 16; ++i) {
            (void)reader->getFileSize(entries[i]);
            (void)reader->getFileData(entries[i]);
        }
        (void)reader->listFiles("");
        unsigned char piece[4096];
        int walked = 0;
        // The second pass uses the reader's cursor instead of names, again for 16 entries at most.
        for (bool more = reader->goToFirstFile(); more && walked < 16; more = reader->goToNextFile(), ++walked) {
            (void)reader->getCurrentFileName();
            if (!reader->isCurrentDirectory() && reader->openCurrentFile()) {
                // Reads 4096 bytes at a time; zero ends the entry and a negative result, an error,
                // ends it too.
                while (reader->readCurrentFile(piece, sizeof piece) > 0) {
                }
                reader->closeCurrentFile();
            }
        }
    }
    auto* loader = new zorvan::ZipResLoader(path);
    int read = 0;
    for (const std::string& name : loader->listImageFiles(true)) {
        (void)loader->loadImage(name);
        // Stops after the eighth image.
        if (++read == 8)
            break;
    }
    (void)loader->loadMsgPack("data.msgpack");
    (void)loader->loadText("data.json");
    // Gives up the reference that new created; the call below works from the path alone.
    loader->release();
    (void)zorvan::loadMsgpackInZip(path, "data.msgpack");
    fuzz_support::step();  // drains the autorelease pool
    return 0;
}
