// Round trips of a short message through vekcollabd's server (run in this process on a temporary
// root, reached over the local socket) with 1, 10 and 50 clients at once. A round trip: a client
// sends a short message to its own user on its listen pipe and waits until the notice comes back
// on that user's send pipe. The server has 31 user numbers, so 50 clients share the users: each
// client is a listen pipe of its own, the users' listeners hand each notice to the client named in
// its text.
#include "bench_server.h"
#include "collab/client.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kUsers = 25;
constexpr int kMaxClients = 50;

// What one client waits for: the sequence number of its last message that came back.
struct Slot {
    std::mutex mutex;
    std::condition_variable arrived;
    long back = -1;
};

struct Fixture {
    Fixture() : local(4 * kMaxClients + 2 * kUsers)
    {
        for (int u = 0; u < kUsers; ++u) {
            auto client = std::make_unique<CCollabClient>(local.transport);
            CollabNotices notices;
            notices.shortMsg = [this](const CString&, const CString& text) { Deliver(text.Str()); };
            client->SetNotices(notices);
            if (client->Login(true, "", UserName(u).c_str(), CVekDoc::kProductVersion) != LoginResult::Ok)
                std::abort();
            users.push_back(std::move(client));
        }
    }
    ~Fixture() { users.clear(); }
    static std::string UserName(int u) { return "user" + std::to_string(u); }
    // The text is "<client> <sequence>".
    void Deliver(const std::string& text)
    {
        int client = std::atoi(text.c_str());
        long seq = std::atol(text.c_str() + text.find(' ') + 1);
        if (client < 0 || client >= kMaxClients)
            return;
        Slot& s = slots[size_t(client)];
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.back = seq;
        }
        s.arrived.notify_one();
    }

    BenchServer local;
    std::vector<std::unique_ptr<CCollabClient>> users;
    Slot slots[kMaxClients];
    std::mutex opening;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_ShortMessageRoundTrip(benchmark::State& state)
{
    Fixture& f = Shared();
    const int client = state.thread_index();
    const std::string user = Fixture::UserName(client % kUsers);
    CPipe pipe;
    PipeOpen opened;
    {
        // The pipes open one after another: what is timed is the messages, not the connecting.
        std::lock_guard<std::mutex> lock(f.opening);
        opened = pipe.Open(FormatListenPipeName(true, "", user.c_str()), f.local.transport);
    }
    if (opened != PipeOpen::Opened) {
        state.SkipWithError("the listen pipe did not open");
        return;
    }
    Slot& slot = f.slots[size_t(client)];
    long seq = 0;
    {
        // Earlier runs left their last sequence number.
        std::lock_guard<std::mutex> lock(slot.mutex);
        seq = slot.back < 0 ? 0 : slot.back;
    }
    for (auto _ : state) {
        ++seq;
        std::string payload = EncodeShortMsg(user, std::to_string(client) + " " + std::to_string(seq));
        if (!pipe.WriteFull(EncodeHeader({int32_t(payload.size()), PIPE_REQ_SHORT_MSG, 0}) + payload)) {
            state.SkipWithError("the message was not sent");
            break;
        }
        std::unique_lock<std::mutex> lock(slot.mutex);
        slot.arrived.wait(lock, [&] { return slot.back >= seq; });
    }
    // items_per_second: the round trips per second of all clients together.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShortMessageRoundTrip)->Threads(1)->Threads(10)->Threads(50)->UseRealTime();

} // namespace
