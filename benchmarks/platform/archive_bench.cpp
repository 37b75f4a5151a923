// Archive throughput: typed numbers and length-prefixed strings, ASCII and Chinese.
#include "platform/archive.h"
#include "platform/codepage.h"

#include <benchmark/benchmark.h>

namespace {

// One record shaped like a model part: a few numbers, a point, two short texts.
void WriteRecords(CArchive& ar, int count, const CString& text)
{
    for (int i = 0; i < count; ++i) {
        // The types and their order are the record's format: BM_ArchiveRead must extract the same
        // sequence, or every later field is read from the wrong bytes.
        ar << int32_t(i) << uint32_t(0x20 + i) << 1.5 << 2.5 << 3.5 << int16_t(3);
        ar << text << CString("SZ1");
    }
}

void BM_ArchiveWrite(benchmark::State& state, const char* text)
{
    for (auto _ : state) {
        // A new archive for each pass, so that each writes 10,000 records from empty instead of
        // appending to the last one's.
        CArchive ar(CArchive::store);
        WriteRecords(ar, 10000, text);
        benchmark::DoNotOptimize(ar.Bytes().data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_ArchiveRead(benchmark::State& state, const char* text)
{
    CArchive out(CArchive::store);
    WriteRecords(out, 10000, text);
    // The span below only views these bytes, so they are kept in a variable that outlives every
    // reading archive.
    std::vector<uint8_t> bytes = out.TakeBytes();
    for (auto _ : state) {
        CArchive ar{std::span<const uint8_t>(bytes)};
        for (int i = 0; i < 10000; ++i) {
            int32_t a;
            uint32_t h;
            double x, y, z;
            int16_t s;
            CString t1, t2;
            ar >> a >> h >> x >> y >> z >> s >> t1 >> t2;
            benchmark::DoNotOptimize(t1.GetString());
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_Cp936RoundTrip(benchmark::State& state)
{
    // Each repeat has five Chinese characters of three UTF-8 bytes and five ASCII ones, 20 bytes,
    // so the text is 20,000 bytes long.
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "角钢L63X5节点板";
    for (auto _ : state)
        benchmark::DoNotOptimize(Cp936ToUtf8(Utf8ToCp936(text)));
    // Counts the UTF-8 size once per pass, although the text is converted both ways.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

} // namespace

BENCHMARK_CAPTURE(BM_ArchiveWrite, ascii, "L63X5");
BENCHMARK_CAPTURE(BM_ArchiveWrite, chinese, "角钢L63X5");
BENCHMARK_CAPTURE(BM_ArchiveRead, ascii, "L63X5");
BENCHMARK_CAPTURE(BM_ArchiveRead, chinese, "角钢L63X5");
BENCHMARK(BM_Cp936RoundTrip);
