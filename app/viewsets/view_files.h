// The handle list (".hst") and view file (".vew") text forms: written whole, read back handle by handle.
#pragma once

#include "geometry/entities/ucs.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Both files are text files of the original platform's text mode: every line ends with CR LF on
// disk. A handle line is "0X%X"; the view file's first line is the coordinate-system clipboard text
// (FormatClipUcs: twelve "%.14lf " values, then CR LF).

// One handle per line, in the order given.
std::string FormatHandleList(const std::vector<uint32_t>& handles);
// The view file: the coordinate system, then the view node set's handles, then the part set's.
std::string FormatViewFile(const UCS_STRU& ucs, const std::vector<uint32_t>& nodeHandles,
                           const std::vector<uint32_t>& partHandles);

// Handles read with "%X" (an optional "0X" prefix) until the end of the text. A token that cannot
// be read counts as 0 and is skipped, so damaged text can never stall the reader.
std::vector<uint32_t> ParseHandleList(const std::string& text);

// Writes a file whole or not at all; false when it cannot be written (nothing written then).
bool WriteHandleListFile(const std::filesystem::path& path, const std::vector<uint32_t>& handles);
bool WriteViewFile(const std::filesystem::path& path, const UCS_STRU& ucs, const std::vector<uint32_t>& nodeHandles,
                   const std::vector<uint32_t>& partHandles);

// Reads a handle list; false when the file cannot be opened (no message).
bool ReadHandleListFile(const std::filesystem::path& path, std::vector<uint32_t>* handles);

enum class ViewFileRead {
    ok,
    cannotOpen,  // nothing happens, no message
    incomplete,  // the coordinate-system reader showed "粘贴数据不完整"
};
// Reads a view file: the coordinate system with the clipboard reader (ReadClipUcs), then one
// handle per line (at most 99 characters read per line, each read with "%X"; lines that hold
// no handle give none).
ViewFileRead ReadViewFile(const std::filesystem::path& path, UCS_STRU* ucs, std::vector<uint32_t>* handles);
