// vekcollabd: the collaboration server. Usage:
//   vekcollabd --root DIR [--port N] [--bind ADDRESS] [--version-text A.B.C.D] [--timeout MS]
// Local clients reach it through DIR/pipes/vekcollabd.sock, remote ones through TCP port N
// (default 7086; 0 any free port, written to DIR/pipes/vekcollabd.port; -1 none), bound to
// 127.0.0.1 unless --bind opens another address.
#include "collab/server/server.h"
#include "model/document/vekdoc.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
CCollabServer* g_server = nullptr;
void OnSignal(int) { if (g_server) g_server->Stop(); }
} // namespace

int main(int argc, char** argv)
{
    ServerOptions opt;
    opt.version = CVekDoc::kProductVersion;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--root" && v)
            opt.root = argv[++i];
        else if (a == "--port" && v)
            opt.port = std::atoi(argv[++i]);
        else if (a == "--bind" && v)
            opt.bindAddress = argv[++i];
        else if (a == "--version-text" && v)
            opt.version = argv[++i];
        else if (a == "--timeout" && v)
            opt.timeoutMs = std::max(100, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: vekcollabd --root DIR [--port N] [--bind ADDRESS] [--version-text V] [--timeout MS]\n");
            return 2;
        }
    }
    if (opt.root.empty()) {
        std::fprintf(stderr, "vekcollabd: --root is required\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    CCollabServer server(opt);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "vekcollabd: %s\n", error.c_str());
        return 1;
    }
    g_server = &server;
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::printf("vekcollabd: listening (root %s, TCP port %d)\n", opt.root.c_str(), server.TcpPort());
    std::fflush(stdout);
    server.Run();
    g_server = nullptr;
    return 0;
}
