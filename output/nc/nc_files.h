// The files of one NC run, each written whole or not at all, made durable together instead of one
// flush to disk per file (a tower gives thousands of small files).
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
    CNcFileBatch() = default;
    CNcFileBatch(const CNcFileBatch&) = delete;
    CNcFileBatch& operator=(const CNcFileBatch&) = delete;
    // Temporary files not committed are removed.
    ~CNcFileBatch();

    // Writes the bytes into a temporary file beside the target; false with the reason in *error.
    bool Stage(const std::filesystem::path& path, std::string_view bytes, std::string* error);
    // Waits until the staged files' data is on disk, renames each over its target and commits the
    // folder. The targets that could
    // not be replaced, each with its reason; their temporary files are gone.
    std::vector<std::pair<std::filesystem::path, std::string>> Commit();

private:
    struct Staged {
        std::filesystem::path temp;
        std::filesystem::path target;
    };
    std::vector<Staged> m_staged;
};
