// The solid display of a benchmark tower at 1920 × 1080: what the program's view does after a design.
#pragma once

#include <memory>

class CTower;

class BenchSolidView {
public:
    // Every part's solid made and compiled, the whole tower seen from the front.
    explicit BenchSolidView(CTower& tower);
    ~BenchSolidView();
    BenchSolidView(const BenchSolidView&) = delete;
    BenchSolidView& operator=(const BenchSolidView&) = delete;

    // The solids of new and changed parts made, every solid compiled (unchanged ones kept), one
    // frame drawn and read back. False without an OpenGL context.
    bool Rebuild();

private:
    struct Scene;
    CTower& m_tower;
    std::unique_ptr<Scene> m_scene;
};
