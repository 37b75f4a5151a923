// vekcollabd: the collaboration server. Usage:
//   vekcollabd --root DIR [--port N] [--bind ADDRESS] [--version-text A.B.C.D] [--timeout MS]
//              [--greeting-timeout MS] [--login-timeout MS] [--stream-memory BYTES] [--store-pages N]
//              [--tower-bytes BYTES]
// Local clients reach it through DIR/pipes/vekcollabd.sock. TCP opens only when --port or --bind
// asks for it: port N (7086 when only --bind is given; 0 any free port, written to
// DIR/pipes/vekcollabd.port) on 127.0.0.1 unless --bind names another address. --store-pages caps
// the database at N pages of 4 KiB: past it, changes are refused as on a full disk; --tower-bytes
// caps the tower's image (64 MiB unless given): a larger upload is refused. A login whose
// listen pipe has not come within --login-timeout (the greeting timeout unless given) gives way
// to another login of its name or for a user number. One server
// serves a root: a second one started on it refuses to start.
#include "collab/server/server.h"
#include "model/document/vekdoc.h"

#include <malloc.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

namespace {
CCollabServer* g_server = nullptr;
void OnSignal(int) { if (g_server) g_server->Stop(); }
} // namespace

int main(int argc, char** argv)
{
    ServerOptions opt;
    opt.version = CVekDoc::kProductVersion;
    bool portGiven = false, bindGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--root" && v)
            opt.root = argv[++i];
        else if (a == "--port" && v) {
            opt.port = std::atoi(argv[++i]);
            portGiven = true;
        } else if (a == "--bind" && v) {
            opt.bindAddress = argv[++i];
            bindGiven = true;
        } else if (a == "--version-text" && v)
            opt.version = argv[++i];
        else if (a == "--timeout" && v)
            opt.timeoutMs = std::max(100, std::atoi(argv[++i]));
        else if (a == "--greeting-timeout" && v)
            opt.greetingMs = std::max(10, std::atoi(argv[++i]));
        else if (a == "--login-timeout" && v)
            opt.loginMs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--stream-memory" && v)
            opt.streamMemory = size_t(std::max(0LL, std::atoll(argv[++i])));
        else if (a == "--tower-bytes" && v)
            opt.maxTowerBytes = size_t(std::max(0LL, std::atoll(argv[++i])));
        else if (a == "--store-pages" && v)
            opt.maxStorePages = std::max(0LL, std::atoll(argv[++i]));
        else {
            std::fprintf(stderr, "usage: vekcollabd --root DIR [--port N] [--bind ADDRESS] [--version-text V] [--timeout MS]"
                                 " [--greeting-timeout MS] [--login-timeout MS] [--stream-memory BYTES] [--store-pages N]"
                                 " [--tower-bytes BYTES]\n");
            return 2;
        }
    }
    // A port below 0 keeps TCP shut, --bind alone opens the usual port.
    if (!portGiven)
        opt.port = bindGiven ? 7086 : -1;
    if (opt.root.empty()) {
        std::fprintf(stderr, "vekcollabd: --root is required\n");
        return 2;
    }
    // Every connection is served on a thread of its own, and the C library would give busy threads
    // arenas of their own, each keeping what it freed: the images of uploads and task loads
    // (megabytes each) would stay with the process after their requests. Two arenas, and large
    // blocks mapped on their own (given back to the system when freed), keep the server's memory
    // to what it holds: the tower, its stored image and what the requests under way use.
    ::mallopt(M_ARENA_MAX, 2);
    ::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::signal(SIGPIPE, SIG_IGN);
    // Whatever the server makes under its root is its account's alone.
    ::umask(077);
    CCollabServer server(opt);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "vekcollabd: %s\n", error.c_str());
        return 1;
    }
    if (const std::string warning = server.StartWarning(); !warning.empty())
        std::fprintf(stderr, "vekcollabd: %s\n", warning.c_str());
    g_server = &server;
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    if (server.TcpPort() >= 0)
        std::printf("vekcollabd: listening (root %s, TCP port %d)\n", opt.root.c_str(), server.TcpPort());
    else
        std::printf("vekcollabd: listening (root %s, no TCP)\n", opt.root.c_str());
    std::fflush(stdout);
    server.Run();
    g_server = nullptr;
    return 0;
}
