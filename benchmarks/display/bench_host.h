// A host window for frame benchmarks: a full-HD client area whose finished frames are only touched.
#pragma once

#include "display/host_window.h"

#include <benchmark/benchmark.h>

namespace benchdisplay {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

class BenchHost : public IHostWindow {
public:
    void GetClientSize(int* w, int* h) override
    {
        *w = kWidth;
        *h = kHeight;
    }
    void PostMessage(uint32_t, uintptr_t, intptr_t) override { }
    void SetCursor(int) override { }
    void PresentFrame(const uint8_t* rgba, int, int) override { benchmark::DoNotOptimize(rgba[0]); }
    void SetCapture() override { }
    void ReleaseCapture() override { }
    void ProcessEvents() override { }
};

} // namespace benchdisplay
