// The solids of a frame drawn by a side context beside the wireframe and laid in by depth.
#include "display/solid_layer.h"

#include "display/gl_context.h"
#include "display/render_internal.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <utility>

namespace {

// Lays the side context's solids in: every pixel comes with the colour and the depth the side
// context left there, through the depth test. Where it drew nothing the depth is that of its clear,
// 1, which the test (LESS) never lets through.
constexpr const char* kLayProgram = "!!ARBfp1.0\n"
                                    "TEMP colour, z;\n"
                                    "TEX colour, fragment.texcoord[0], texture[0], 2D;\n"
                                    "TEX z, fragment.texcoord[0], texture[1], 2D;\n"
                                    "MOV result.color, colour;\n"
                                    "MOV result.depth.z, z.x;\n"
                                    "END\n";

} // namespace

CSolidLayer::CSolidLayer(const CGlContext& main)
    : CSideLayer(main, kLayProgram)
{
}

CSolidLayer::~CSolidLayer()
{
    m_side.Wait(); // the job holds the caller's drawing
}

void CSolidLayer::Begin(std::function<void(CWindowCells& covered)> draw)
{
    m_drawn = false;
    const int width = m_main.Width(), height = m_main.Height();
    m_side.Post([this, width, height, draw = std::move(draw)] {
        if (!m_side.BindTarget(width, height))
            return;
        m_covered.Reset(width, height);
        // Only the depths are cleared: a colour is laid in only where a depth below 1 was drawn with it
        // (nothing here blends), so the colours of the frame before are never seen.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        draw(m_covered);
        glFinish();
        m_drawn = true;
    });
}

bool CSolidLayer::Reuse()
{
    m_side.Wait();
    return m_drawn;
}

bool CSolidLayer::Finish()
{
    m_side.Wait();
    if (!m_drawn)
        return false;
    glPushAttrib(GL_TEXTURE_BIT);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_side.DepthTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_side.ColourTexture());
    const std::vector<std::array<int, 4>> runs = m_covered.Runs();
    if (!runs.empty())
        layin::DrawPass(m_program, m_main.Width(), m_main.Height(), &runs);
    glPopAttrib();
    ++render::solidsLayered;
    return true;
}
