// IDrawEntities::SaveBmp: a window rectangle of the view rendered into a picture of any size,
// tile by tile through the window-sized frame buffer, and written as a 24-bit BMP file.
#include "display/bmp_writer.h"
#include "display/draw_solid.h"
#include "display/server_message.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// Whether a picture of width × height pixels can be stored: both sides positive and the file,
// header and padded rows, within the 32-bit size fields of the format. Computed in 64 bits, so
// sides near the int range cannot wrap into a small allocation.
bool PictureSizeOk(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    const int64_t fileBytes = 54 + BmpRowStride(width) * static_cast<int64_t>(height);
    return fileBytes <= static_cast<int64_t>(std::numeric_limits<uint32_t>::max());
}

} // namespace

int32_t CDrawSolid::SaveBmp(
    const char* path, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height)
{
    if (!PictureSizeOk(width, height)) {
        ShowServerMessage(kBmpErrorAllocating); // the writer's message for a picture it cannot hold
        return 0;
    }
    const int64_t pictureBytes = static_cast<int64_t>(width) * height * 3;
    // Without a rendering context every tile would stay black: that is no picture of the view.
    if (!m_glReady || !m_renderer.IsValid() || !m_renderer.MakeCurrent()) {
        ShowServerMessage(kBmpErrorRendering);
        return 0;
    }

    PushView();
    // Tiles are as large as the frame buffer really is: the window's size, or less where the
    // window is larger than the renderer's largest frame.
    const int32_t W = std::min(ClientWidth(), std::max(1, m_renderer.Context().Width()));
    const int32_t H = std::min(ClientHeight(), std::max(1, m_renderer.Context().Height()));
    const int32_t savedLeft = m_clientLeft, savedTop = m_clientTop, savedRight = m_clientRight,
                  savedBottom = m_clientBottom;

    // The rectangle's corners, unprojected in the view's own axes on the window as it is.
    double saved[16];
    mat4::Copy(saved, m_matrices.modelView);
    mat4::Identity(m_matrices.modelView);
    const f3dPoint a = WorldAt(left, bottom, 0.5);
    const f3dPoint b = WorldAt(right, top, 0.5);
    mat4::Copy(m_matrices.modelView, saved);

    // Fit the rectangle into the picture: its aspect decides which side fills.
    const double ex = std::abs(a.x - b.x), ey = std::abs(a.y - b.y);
    if (ex > 1e-12 && ey > 1e-12) {
        SCOPE_STRU box;
        if (ey / height >= ex / width) {
            m_scale = ey / height;
            box.fMinY = std::min(a.y, b.y);
            box.fMaxY = std::max(a.y, b.y);
            const double cx = (a.x + b.x) / 2;
            box.fMinX = cx - m_scale * width / 2;
            box.fMaxX = cx + m_scale * width / 2;
        } else {
            m_scale = ex / width;
            box.fMinX = std::min(a.x, b.x);
            box.fMaxX = std::max(a.x, b.x);
            const double cy = (a.y + b.y) / 2;
            box.fMinY = cy - m_scale * height / 2;
            box.fMaxY = cy + m_scale * height / 2;
        }
        box.fMinZ = -100000;
        box.fMaxZ = 100000;
        m_viewBox = box;
    }

    std::vector<uint8_t> picture;
    try {
        picture.assign(static_cast<size_t>(pictureBytes), 0);
    } catch (const std::bad_alloc&) {
        PopView();
        ShowServerMessage(kBmpErrorAllocating);
        return 0;
    }
    const int32_t columns = (width + W - 1) / W;
    const int32_t rows = (height + H - 1) / H;
    std::vector<uint8_t> tile;
    bool rendered = true;
    for (int32_t r = 0; r < rows && rendered; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            // The viewport shifts the wanted part of the picture under the window.
            m_clientLeft = -c * W;
            m_clientTop = -r * H;
            m_clientRight = width - c * W;
            m_clientBottom = height - r * H;
            Render();
            const int32_t fbW = m_renderer.Context().Width(), fbH = m_renderer.Context().Height();
            if (!m_renderer.ReadRgb(tile) || fbW < W || fbH < H
                || tile.size() < static_cast<size_t>(fbW) * static_cast<size_t>(fbH) * 3) {
                rendered = false; // the frame buffer went away or shrank under the export
                break;
            }
            const int32_t tileW = fbW; // rows of the read-back are the frame buffer's width
            for (int32_t j = 0; j < H; ++j) {
                const int32_t py = r * H + j;
                if (py >= height)
                    break;
                for (int32_t i = 0; i < W && i < tileW; ++i) {
                    const int32_t px = c * W + i;
                    if (px >= width)
                        break;
                    const uint8_t* src = &tile[(static_cast<size_t>(j) * tileW + i) * 3];
                    uint8_t* dst = &picture[(static_cast<size_t>(py) * width + px) * 3];
                    dst[0] = src[0];
                    dst[1] = src[1];
                    dst[2] = src[2];
                }
            }
        }
    m_clientLeft = savedLeft;
    m_clientTop = savedTop;
    m_clientRight = savedRight;
    m_clientBottom = savedBottom;
    PopView();
    if (!rendered) {
        ShowServerMessage(kBmpErrorRendering);
        return 0;
    }
    return WriteBitmap(path, width, height, picture.data());
}
