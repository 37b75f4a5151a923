// Writing the text reports of the model checks.
#pragma once

#include <filesystem>
#include <string>

// Writes a report whole (UTF-8, CR LF line ends as text mode wrote them) and returns true; when
// it cannot be written nothing is written, the user is told and false is returned.
bool WriteCheckReport(const std::filesystem::path& path, const std::string& text);

// The report's place: folder, or the current folder when folder is empty.
std::filesystem::path CheckReportPath(const std::filesystem::path& folder, const char* name);
