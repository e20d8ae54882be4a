/*
 * Copies a block of pixels from a texture into a Texture2D on the CPU side, then applies the
 * destination once. The block is clipped to both textures; a Texture2D source is read pixel by
 * pixel, while a render texture is first read back through the current graphics device, which has
 * to exist by then.
 */
#include "engine/render/Graphics.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

namespace Engine {

// Pixel positions count from the bottom row. A block that misses either texture is dropped
// silently, and the destination is not applied.
void Graphics::CopyTexture(const Texture& source, int srcElement, int srcMip, int srcX, int srcY, int width,
                           int height, Texture2D& destination, int dstElement, int dstMip, int dstX,
                           int dstY) {
    if (srcElement != 0 || srcMip != 0 || dstElement != 0 || dstMip != 0) {
        Log::Error(fmt::format("CopyTexture: only element 0 and mip 0 exist (asked for {}/{} to {}/{})",
                               srcElement, srcMip, dstElement, dstMip));
        return;
    }
    // Clip the block to both textures.
    int x0 = std::max({srcX, 0, srcX - dstX}), y0 = std::max({srcY, 0, srcY - dstY});
    // Bounds stay in source coordinates; srcX - dstX is the source column landing on destination
    // column 0. With srcX 4, dstX -3, width 10, a source 12 wide and a destination 16 wide, x0 is
    // 7 and x1 is min(14, 12, 23) = 12, so columns 7 to 11 land on 0 to 4.
    int x1 = std::min({srcX + width, source.Width(), srcX + destination.Width() - dstX});
    int y1 = std::min({srcY + height, source.Height(), srcY + destination.Height() - dstY});
    if (x1 <= x0 || y1 <= y0) return;
    const int w = x1 - x0, h = y1 - y0;
    if (const auto* t2 = dynamic_cast<const Texture2D*>(&source)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                destination.SetPixel32(dstX + (x0 - srcX) + x, dstY + (y0 - srcY) + y,
                                       t2->GetPixel32(x0 + x, y0 + y));
    } else {
        // The cast is needed because ReadPixels takes a non-const pointer. A source of neither
        // type leaves the destination untouched.
        auto* rt = const_cast<RenderTexture*>(dynamic_cast<const RenderTexture*>(&source));
        if (!rt) return;
        std::vector<uint8_t> rgba;
        // Read-back rows count from the top.
        const Vector2Int read = GraphicsDevice::Current().ReadPixels(rt, {x0, rt->Height() - y1, w, h}, rgba);
        for (int row = 0; row < read.y; ++row)
            for (int x = 0; x < read.x; ++x) {
                const size_t i =
                    (static_cast<size_t>(row) * static_cast<size_t>(read.x) + static_cast<size_t>(x)) * 4;
                // Row 0 of the read-back is the block's top, so in a block 20 high it goes to
                // offset 19 and row 19 goes to offset 0.
                destination.SetPixel32(dstX + (x0 - srcX) + x, dstY + (y0 - srcY) + (h - 1 - row),
                                       {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]});
            }
    }
    destination.Apply();
}

}  // namespace Engine
