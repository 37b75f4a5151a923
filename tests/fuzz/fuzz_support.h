// What the fuzz targets share: a quiet UI seam, a configuration root of their own, inputs as
// files for readers that take a path, and the report of a broken promise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vekfuzz {

// Once per process: installs a UI seam that answers every message box with its first button
// and every question, input and dialog with cancel, and points VEK_HOME at a fresh temporary
// folder (removed at exit).
void Setup();

// The folder VEK_HOME points at.
const std::filesystem::path& Home();

// Writes the bytes to <home>/<name> and returns the path.
std::filesystem::path WriteInput(const char* name, const uint8_t* data, size_t size);
std::filesystem::path WriteInput(const char* name, const std::string& bytes);

// A promise of a reader or writer was broken: prints what and aborts, so the fuzzer keeps the
// input and the replay test fails.
[[noreturn]] void Fail(const std::string& what);

} // namespace vekfuzz
