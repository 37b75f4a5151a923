// The collaboration pipes over sockets: pipe names, where they lead, and one open pipe with reads
// and writes that run to completion or fail within a time limit.
#pragma once

#include "platform/text.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// A pipe name "\\.\Pipe\Vek\CorePipe" (local server) leads to the Unix-domain socket of the local
// server in the private folder <root>/pipes/; "\\NAME\Pipe\Vek\…" leads to TCP port `port` of
// host NAME. Right after connecting, the client names the pipe it wants ("Vek\CorePipe",
// "Vek\<user>_ListenPipe", "Vek\<user>_SendPipe": uint16 length, then the bytes) and the server
// answers one byte, 1 when the pipe is there for it, 0 when not.
struct CollabTransport {
    std::filesystem::path socketPath; // the local server's socket
    uint16_t port = 7086;              // the remote server's TCP port
    int timeoutMs = 30000;             // longest wait for a connection, a read or a write
    // When not -1: a descriptor that becomes readable when the waits are to end at once (a login
    // the user cancelled); connecting, reading and writing on the pipes opened with it fail then.
    int cancelFd = -1;
};
// <root>/pipes/vekcollabd.sock.
std::filesystem::path DefaultCollabSocketPath(const std::filesystem::path& root);
// From the profile: "Settings"/"CollabPort" and "Settings"/"CollabTimeout" (milliseconds) over
// the defaults, the socket under the configuration root.
CollabTransport CollabTransportFromSettings();

// The three pipe names as Windows wrote them; the formatted names must stay below 260 bytes.
inline constexpr size_t kPipeNameRoom = 260;
CString FormatCorePipeName(bool localServer, const CString& server);
CString FormatListenPipeName(bool localServer, const CString& server, const CString& user);
CString FormatSendPipeName(bool localServer, const CString& server, const CString& user);

// Where a pipe name leads: local or the host, and the pipe's own part sent after connecting.
struct PipeAddress {
    bool local = false;
    std::string host;
    std::string pipe; // "Vek\CorePipe"
};
// False for a name that is not of the forms above.
bool ParsePipeName(const std::string& name, PipeAddress& address);

enum class PipeOpen {
    Opened,
    NoServer, // nothing listens there (the wait for the pipe failed)
    Refused,  // the server is there but has no such pipe for us (the open failed)
};
// The server's answer byte to a pipe's name. Anything but kPipeAnswerOpen refuses the pipe;
// kPipeAnswerBusy says why: the server serves as many connections as it will (or the user has as
// many listen pipes as he may) and may take this one later.
inline constexpr uint8_t kPipeAnswerNone = 0;
inline constexpr uint8_t kPipeAnswerOpen = 1;
inline constexpr uint8_t kPipeAnswerBusy = 2;

class CPipe {
public:
    CPipe() = default;
    explicit CPipe(int fd, int timeoutMs = 30000) : m_fd(fd), m_timeoutMs(timeoutMs) {}
    ~CPipe() { Close(); }
    CPipe(CPipe&& other) noexcept;
    CPipe& operator=(CPipe&& other) noexcept;
    CPipe(const CPipe&) = delete;
    CPipe& operator=(const CPipe&) = delete;

    // Connects to the pipe of that name and names it to the server.
    PipeOpen Open(const CString& name, const CollabTransport& transport);
    // The answer byte the server gave the last Open (kPipeAnswerNone when none came).
    uint8_t LastAnswer() const { return m_answer; }
    bool IsOpen() const { return m_fd >= 0; }
    void Close();
    // Shuts the connection down for reading and writing without closing the descriptor, so a
    // thread blocked in a read of it returns at once.
    void Shutdown();
    int Fd() const { return m_fd; }
    // Gives up the descriptor without closing it.
    int Release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void SetTimeout(int ms) { m_timeoutMs = ms; }

    // Exactly n bytes, looping over short reads and writes; false when the peer hangs up, an
    // error occurs or the time limit passes first (reads: since the last byte that arrived).
    bool ReadFull(void* destination, size_t n);
    bool WriteFull(const void* source, size_t n);
    bool WriteFull(const std::string& bytes) { return WriteFull(bytes.data(), bytes.size()); }
    // Reads with no time limit (the listener waits for notices as long as the pipe is open).
    bool ReadFullUnlimited(void* destination, size_t n);
    // Exactly n bytes before the deadline, however the peer spreads them.
    bool ReadFullBefore(void* destination, size_t n, std::chrono::steady_clock::time_point deadline);

private:
    bool ReadFullWithin(void* destination, size_t n, int timeoutMs);
    // What has arrived, at most n bytes, waiting up to the time limit for the first.
    bool ReadSome(char* destination, size_t n, int timeoutMs, size_t* got);
    int m_fd = -1;
    int m_timeoutMs = 30000;
    uint8_t m_answer = kPipeAnswerNone;
    int m_cancelFd = -1;
};
