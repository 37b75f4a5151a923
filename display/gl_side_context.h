// A second off-screen context beside a view's own, sharing its objects and current on a thread of
// its own: a frame hands it a part of the drawing to do while the view's thread goes on with the rest.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CGlContext;

class CGlSideContext {
public:
    // Makes the context on its thread, sharing the objects of `main` (which must be valid and must
    // outlive this object), and waits until it is made or has failed.
    explicit CGlSideContext(const CGlContext& main);
    // Waits for the job in hand, then deletes the target and the context and ends the thread.
    ~CGlSideContext();
    CGlSideContext(const CGlSideContext&) = delete;
    CGlSideContext& operator=(const CGlSideContext&) = delete;

    // The context was made and is current on its thread.
    bool IsValid() const { return m_valid; }

    // Runs the job on the side thread, with the side context current. One job at a time: Wait for
    // it before posting the next or touching what it uses.
    void Post(std::function<void()> job);
    void Wait();

    // In a job: the side context's target made the given size (at least 1 × 1) and bound, with
    // the viewport on all of it. Its colour is an RGBA8 texture and its depth a 32-bit float
    // depth texture, both sampled nearest and readable in the main context once the job is
    // waited for. False when the driver cannot make it.
    bool BindTarget(int width, int height);
    uint32_t ColourTexture() const { return m_colourTexture; }
    uint32_t DepthTexture() const { return m_depthTexture; }

private:
    void Run(void* display, void* share);
    void DeleteTarget();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job;
    bool m_started = false; // the thread has made its context or failed to
    bool m_busy = false; // a job is posted and has not ended
    bool m_quit = false;
    bool m_valid = false;
    uint32_t m_fbo = 0;
    uint32_t m_colourTexture = 0;
    uint32_t m_depthTexture = 0;
    int m_width = 0;
    int m_height = 0;
};

// A side context with the fragment program that lays its target into the main context's frame:
// what the layers that draw a part of a frame beside it have in common.
class CSideLayer {
public:
    bool IsValid() const { return m_program != 0 && m_side.IsValid(); }
    // Waits for the job in hand, if any.
    void Wait() { m_side.Wait(); }

protected:
    // With the main context current: the side context, sharing the objects of `main`, and the
    // program of the text (see layin::MakeProgram). IsValid is false where either is missing.
    CSideLayer(const CGlContext& main, const char* program);
    // With the main context current where it still exists (the program is deleted in it). A layer
    // whose jobs use its own members waits for the side context in its own destructor.
    ~CSideLayer();
    CSideLayer(const CSideLayer&) = delete;
    CSideLayer& operator=(const CSideLayer&) = delete;

    const CGlContext& m_main;
    CGlSideContext m_side;
    uint32_t m_program = 0;
};

// Laying a side context's target into a frame: a fragment program (ARB_fragment_program) that
// reads the target's textures, drawn as one quad over the frame.
namespace layin {

// The program of the text made in the current context; 0 where the driver has no such programs or
// refuses the text.
uint32_t MakeProgram(const char* text);
// In the context that made it.
void DeleteProgram(uint32_t program);
// Quads through the program over the current frame buffer of width × height pixels, with texture
// coordinates 0 to 1 across all of it, with the depth test LESS and depth writes on: over the whole
// of it, or only over the given rectangles of whole pixels (x0, y0, x1, y1, ends exclusive, rows
// from the bottom). The caller binds the textures the program reads; the state is left as it was.
void DrawPass(uint32_t program, int width, int height, const std::vector<std::array<int, 4>>* only = nullptr);

} // namespace layin
