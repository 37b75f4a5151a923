// Temporary files of atomic writes (WriteFileAtomically): a write killed before its rename
// leaves ".<name>.<pid>.<n>.tmp" beside the file.
#pragma once

#include <filesystem>

// Removes the temporary files ".<name>.<pid>.<n>.tmp" that writes of the file by processes that
// are gone left beside it; files of living processes stay. WriteFileAtomically does this before
// it writes, and File Open of a model does it too. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

// Creates a fresh temporary file ".<name>.<pid>.<n>.tmp" beside the file for writing (mode 0666, so
// that the umask applies as for any new file), n counting up in this process. Returns its
// descriptor with its path in temp, or -1 with errno set.
int CreateTemporaryFile(const std::filesystem::path& path, std::filesystem::path& temp);
