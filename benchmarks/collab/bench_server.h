// vekcollabd's server run in the benchmark's process on a temporary root, reached over the local
// socket as a client on the same machine reaches it.
#pragma once

#include "collab/pipe.h"
#include "collab/server/server.h"
#include "model/document/vekdoc.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

struct BenchServer {
    explicit BenchServer(int maxConnections = ServerOptions().maxConnections)
    {
        char pattern[] = "/tmp/vek-collab-bench-XXXXXX";
        root = ::mkdtemp(pattern);
        ServerOptions opt;
        opt.root = root;
        opt.port = -1;
        opt.version = CVekDoc::kProductVersion;
        opt.maxConnections = maxConnections;
        server = std::make_unique<CCollabServer>(opt);
        std::string error;
        if (!server->Start(&error))
            std::abort();
        runner = std::thread([this] { server->Run(); });
        transport.socketPath = DefaultCollabSocketPath(root);
    }
    // The clients log out first.
    ~BenchServer()
    {
        server->Stop();
        runner.join();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
    std::unique_ptr<CCollabServer> server;
    std::thread runner;
    CollabTransport transport;
};
