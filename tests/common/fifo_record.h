// What a program started without waiting writes, read as it writes it: the program writes into a
// named pipe, and the test blocks reading it until the program closes it. Neither a sleep nor a
// deadline: a program that never writes leaves the test to its time limit.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vektest {

class FifoRecord {
public:
    // Makes the named pipe at path (what was there goes).
    explicit FifoRecord(std::filesystem::path path)
        : m_path(std::move(path))
    {
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
    }
    ~FifoRecord()
    {
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    FifoRecord(const FifoRecord&) = delete;
    FifoRecord& operator=(const FifoRecord&) = delete;

    bool Made() const { return m_made; }
    const std::filesystem::path& Path() const { return m_path; }
    // Everything one writer writes, from its opening of the pipe to its closing.
    std::string Read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
    bool m_made = false;
};

} // namespace vektest
