// The files of one NC run, each written whole or not at all, made durable together: all of them
// are written to temporary files, flushed to disk in one sync of the file system, and only then
// renamed over their targets, the folder committed once (a tower gives thousands of small files,
// and a flush and folder commit for each of them would spend most of the run in the kernel).
#pragma once

#include "platform/text.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// True when a file name built from model texts (part numbers, prefixes, titles, driver names)
// stays inside its folder: not empty, no "/" or "\", not "." or "..".
bool IsSafeNcFileName(std::string_view name);

class CNcFileBatch {
public:
    // How the staged files are flushed to disk: given a descriptor of a folder holding some of
    // them, 0 when the data of every file on its file system is on disk, else -1 with errno set.
    using SyncFunction = int (*)(int folderFd);

    CNcFileBatch() = default;
    explicit CNcFileBatch(SyncFunction sync)
        : m_sync(sync)
    {
    }
    CNcFileBatch(const CNcFileBatch&) = delete;
    CNcFileBatch& operator=(const CNcFileBatch&) = delete;
    // Temporary files not committed are removed.
    ~CNcFileBatch();

    // Writes the bytes into a temporary file beside the target; false with the reason in *error.
    bool Stage(const std::filesystem::path& path, std::string_view bytes, std::string* error);
    // Flushes every staged file to disk in one sync, then renames each over its target and
    // commits the folders. When the sync fails no target is touched: every staged file is
    // returned as not written and every temporary file is removed. Otherwise the targets that
    // could not be replaced, each with its reason; their temporary files are gone.
    std::vector<std::pair<std::filesystem::path, std::string>> Commit();

private:
    struct Staged {
        std::filesystem::path temp;
        std::filesystem::path target;
    };
    std::vector<Staged> m_staged;
    SyncFunction m_sync = nullptr; // null: syncfs
};
