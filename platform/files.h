// Whole-file helpers: read a file into memory, and write a file whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

// Writes bytes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so that the target holds either its old content or the new one, never a part. The
// folder must exist. On failure returns false with a readable reason in *error (when given);
// the target is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                         std::string* error = nullptr);

// Reads a whole file. On failure returns false with the reason in *error (when given).
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string* error = nullptr);

// The reason of a failed system call in the interface's language ("磁盘空间不足" for ENOSPC); the
// system's own text for a cause the program does not name.
std::string SystemErrorText(int err);
std::string SystemErrorText(const std::error_code& ec);
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string* error = nullptr);
