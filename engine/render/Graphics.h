#pragma once
// Copies between textures on the graphics device.

namespace Engine {

class Texture;
class Texture2D;

class Graphics {
public:
    // Copies a block of width x height texels at (srcX, srcY) of source (a Texture2D, or a render
    // texture as the current device holds it) into destination at (dstX, dstY); coordinates
    // count rows from the bottom. Parts outside either texture are skipped. The destination's
    // readable pixels change too (and reach the device at its next use), so GetPixel sees the
    // copy. Only element 0 and mip 0 exist; other indices log an error and copy nothing.
    static void CopyTexture(const Texture& source, int srcElement, int srcMip, int srcX, int srcY, int width,
                            int height, Texture2D& destination, int dstElement, int dstMip, int dstX,
                            int dstY);
};

}  // namespace Engine
