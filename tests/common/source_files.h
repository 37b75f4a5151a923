// The C++ sources (.h, .cpp) below a folder of the tree, each with its text: for the tests that
// check what the sources declare (every dialog record has its window).
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace vektest {

inline void ForEachSourceFile(const std::filesystem::path& root,
    const std::function<void(const std::filesystem::path& path, const std::string& text)>& visit)
{
    if (!std::filesystem::is_directory(root))
        return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        visit(entry.path(), text.str());
    }
}

} // namespace vektest
