// Drawing files written whole or not at all: the writer fills a file in memory, whose bytes go to
// a temporary file beside the target that is then renamed over it. A failure says its cause as the
// system gave it (a full disk, a folder that cannot be written to), not only that it failed.
#pragma once

#include <filesystem>
#include <string>

namespace cad::dxf {

// A file in memory that a writer taking a file name can fill: Name() opens it.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    // False when the system gave no such file (the cause in Error()).
    bool Made() const { return m_fd >= 0; }
    const std::string& Error() const { return m_error; }
    const std::string& Name() const { return m_name; }
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    std::string m_name;
    std::string m_error;
};

// Puts the bytes of the memory file in path whole: a fresh temporary file beside it, flushed to
// disk and renamed over it, keeping the permissions of the file it replaces. False with "cannot
// write <path>: <cause>" in *error when any step failed; the target is then untouched and no
// temporary file stays.
bool WriteWholeFile(const MemoryFile& bytes, const std::filesystem::path& path, std::string* error);

// Why a file in the folder could not be written, from the system's error number: "the disk is
// full", "the folder /p is read-only (no permission to write in it)", …
std::string WriteFailureCause(int err, const std::filesystem::path& folder);

} // namespace cad::dxf
