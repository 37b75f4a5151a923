// ReadModelFileBytes: the whole file in one read, and the file archive's failure for what cannot be read.
#include "model/file/towerfile.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(TowerFileBytes, EveryByteOfFilesOfAnySize)
{
    // Sizes around the read step and the huge-page size; the content differs at every byte.
    for (size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(65537), size_t(3) << 20}) {
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i)
            content[i] = char((i * 131 + i / 251) & 0xFF);
        const std::filesystem::path path = vektest::Home() / ("bytes" + std::to_string(size) + ".vek");
        ASSERT_TRUE(WriteFileAtomically(path, content));
        const std::vector<uint8_t> bytes = ReadModelFileBytes(path);
        ASSERT_EQ(bytes.size(), size);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), content.begin(),
                               [](uint8_t a, char b) { return a == uint8_t(b); }))
            << size;
    }
}

TEST(TowerFileBytes, WhatCannotBeReadFailsAsTheFileArchiveDoes)
{
    // The message says why, too.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        { vektest::Home() / "missing.vek", "文件或文件夹不存在" },
        { vektest::Home(), "这是一个文件夹" },
    };
    for (const auto& [path, reason] : cases) {
        try {
            ReadModelFileBytes(path);
            ADD_FAILURE() << path;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), CArchiveException::openFailed);
            EXPECT_EQ(e.GetText().Str(), "无法打开文件" + path.string() + ":" + reason);
        }
    }
}

} // namespace
