/*
 * Builds zip archives with libzip in the writable directory and reads them back through ZipReader,
 * both by name and with a cursor that moves over the entries. SetUp writes a pack with a directory
 * entry, an empty file and a file of 300000 bytes, which the listing, cursor and thread tests
 * share. Two tests make their own input: bytes that are no archive, and an archive whose headers
 * are patched to declare a false size.
 */
#include "engine/platform/ZipReader.h"

#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <zip.h>

#include <thread>

namespace {

using engine::ZipReader;
using testing_support::EngineTest;

class ZipReaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_big.resize(300000);
        // 7919 % 26 is 15, so the letters step by 15: a, p, e, t and so on, with a period of 26. A
        // piece that is lost or out of place thus tends to show in the comparison.
        for (std::size_t i = 0; i < m_big.size(); ++i) m_big[i] = static_cast<char>('a' + (i * 7919) % 26);
        m_path = (writableDir() / "pack.zip").string();
        int error = 0;
        zip_t* archive = zip_open(m_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        // Archive order differs from sorted order on purpose.
        add(archive, "top.txt", "top");
        // This directory is an entry of its own, while "res" has none: the root listing has to
        // derive "res/" from the longer names.
        ASSERT_GE(zip_dir_add(archive, "res/sub", ZIP_FL_ENC_UTF_8), 0);
        add(archive, "res/sub/b.png", "png-bytes");
        add(archive, "res/a.json", "{\"a\":1}");
        add(archive, "res/big.bin", m_big);
        add(archive, "empty", "");
        ASSERT_EQ(zip_close(archive), 0);
    }
    void add(zip_t* archive, const char* name, const std::string& content) {
        // libzip reads the buffer at zip_close, so it must stay alive until then.
        m_contents.push_back(std::make_unique<std::string>(content));
        zip_source_t* source = zip_source_buffer(archive, m_contents.back()->data(), m_contents.back()->size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
    }

    std::string m_path;
    std::string m_big;
    std::vector<std::unique_ptr<std::string>> m_contents;
};

TEST_F(ZipReaderTest, ListsAndReadsBack) {
    auto reader = ZipReader::open(m_path);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getAllEntries(),
              (std::vector<std::string>{"empty", "res/a.json", "res/big.bin", "res/sub/", "res/sub/b.png", "top.txt"}));
    // A listing goes down one level: names are relative to the directory, and a subdirectory ends
    // in a slash.
    EXPECT_EQ(reader->listFiles("res"), (std::vector<std::string>{"a.json", "big.bin", "sub/"}));
    EXPECT_EQ(reader->listFiles("res/"), reader->listFiles("res"));
    EXPECT_EQ(reader->listFiles("res/sub"), std::vector<std::string>{"b.png"});
    EXPECT_EQ(reader->listFiles(""), (std::vector<std::string>{"empty", "res/", "top.txt"}));
    EXPECT_TRUE(reader->listFiles("nothing").empty());

    EXPECT_TRUE(reader->fileExists("res/a.json"));
    EXPECT_FALSE(reader->fileExists("res/missing"));
    EXPECT_FALSE(reader->fileExists(""));
    EXPECT_EQ(reader->getFileSize("res/big.bin"), 300000);
    EXPECT_EQ(reader->getFileSize("empty"), 0);
    // -1 tells a missing entry from an empty one, whose size is 0.
    EXPECT_EQ(reader->getFileSize("res/missing"), -1);
    EXPECT_EQ(reader->getFileData("res/a.json").toString(), "{\"a\":1}");
    EXPECT_EQ(reader->getFileData("res/big.bin").toString(), m_big);
    EXPECT_TRUE(reader->getFileData("res/missing").isNull());
}

TEST_F(ZipReaderTest, WalksEntriesInArchiveOrderAndReadsInPieces) {
    auto reader = ZipReader::open(m_path);
    ASSERT_NE(reader, nullptr);
    std::vector<std::string> names;
    std::vector<bool> directories;
    std::string big;
    for (bool more = reader->goToFirstFile(); more; more = reader->goToNextFile()) {
        names.push_back(reader->getCurrentFileName());
        directories.push_back(reader->isCurrentDirectory());
        if (names.back() != "res/big.bin")
            continue;
        ASSERT_TRUE(reader->openCurrentFile());
        char piece[ZipReader::kReadPiece];
        std::int64_t got = 0;
        // Both 0 and a negative result end the loop, so the check after it tells the end of the
        // entry from a failed read.
        while ((got = reader->readCurrentFile(piece, sizeof piece)) > 0)
            big.append(piece, static_cast<std::size_t>(got));
        EXPECT_EQ(got, 0);
        reader->closeCurrentFile();
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"top.txt", "res/sub/", "res/sub/b.png", "res/a.json", "res/big.bin", "empty"}));
    EXPECT_EQ(directories, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(big, m_big);
    // The walk has gone past the last entry, so there is no current one: the name is empty and a
    // read gives -1.
    EXPECT_EQ(reader->getCurrentFileName(), "");
    EXPECT_EQ(reader->readCurrentFile(nullptr, 1), -1);
}

TEST_F(ZipReaderTest, ConcurrentReadersShareOneArchive) {
    auto reader = ZipReader::open(m_path);
    ASSERT_NE(reader, nullptr);
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                // Even threads read the large entry while odd ones read a small one, so a read
                // that disturbed another's position would give wrong bytes. The three names
                // expected under res are a.json, big.bin and sub/.
                if (t % 2 == 0 && reader->getFileData("res/big.bin").toString() != m_big)
                    mismatches++;
                if (t % 2 == 1 && reader->getFileData("res/sub/b.png").toString() != "png-bytes")
                    mismatches++;
                if (reader->listFiles("res").size() != 3)
                    mismatches++;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(ZipReaderTest, NonArchivesFailToOpenWithALog) {
    EXPECT_EQ(ZipReader::open((writableDir() / "none.zip").string()), nullptr);
    std::string garbage = (writableDir() / "garbage.zip").string();
    FILE* file = std::fopen(garbage.c_str(), "wb");
    std::fputs("this is not a zip archive at all", file);
    // Closing flushes the text, so open meets a file with content rather than an empty one.
    std::fclose(file);
    EXPECT_EQ(ZipReader::open(garbage), nullptr);
    EXPECT_TRUE(logs().contains("[ZipReader] cannot open"));
}

TEST_F(ZipReaderTest, AnEntryDeclaringAHugeSizeIsRefusedWithoutAllocatingIt) {
    const std::string path = (writableDir() / "liar.zip").string();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    add(archive, "claims", "five!");
    ASSERT_EQ(zip_set_file_compression(archive, 0, ZIP_CM_STORE, 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
    // The entry's uncompressed size, in the local and in the central header: 3.75 GiB.
    std::string bytes = testing_support::readFileBytes(path);
    // Overwrites four bytes at a fixed offset from the first match of a header signature; the
    // archive has one entry, so the first match serves. The value is little-endian, 00 00 00 f0
    // for 0xf0000000, and its length is passed because the literal starts with a zero byte. The
    // replacement is as long as what it replaces, so the positions of later parts of the archive
    // stay right.
    auto patch = [&](const char* signature, std::size_t offset) {
        const std::size_t at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at + offset, 4, std::string("\x00\x00\x00\xf0", 4));
    };
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    testing_support::writeTextFile(path, bytes);

    auto reader = ZipReader::open(path);
    ASSERT_NE(reader, nullptr);
    // The declared size is reported as it stands; the refusal comes when the data is asked for.
    EXPECT_EQ(reader->getFileSize("claims"), 0xf0000000ll);
    EXPECT_TRUE(reader->getFileData("claims").isNull());
    EXPECT_TRUE(logs().contains("declares 4026531840 bytes, more than the reader takes"));
}

}  // namespace
