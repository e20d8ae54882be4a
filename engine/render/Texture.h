#pragma once
// Textures. Texel (x, y) counts y from the bottom row, as a camera's viewport does.
//
// Read-back coordinates are different: ReadPixels rectangles and asynchronous read-backs count
// rows from the top of the render target (row 0 is the top row of the image, as a screen is
// read and as a PNG is written). A read at (x, height - 1 - y) therefore returns texel (x, y).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace Engine {

enum class TextureFormat {
    R8,     // one 8-bit channel, read as red; green and blue read 0, alpha 1
    RGBA8,  // four 8-bit channels
};

int BytesPerTexel(TextureFormat format);

enum class FilterMode { Point, Bilinear };

// Shared face of both kinds of texture.
class Texture : public Asset {
public:
    Texture(int width, int height, TextureFormat format);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vector2Int Size() const { return {_width, _height}; }
    TextureFormat Format() const { return _format; }
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode mode) { _filter = mode; }

    // Identifies the texture on a graphics device; never reused within a run.
    uint64_t Id() const { return _id; }

protected:
    int _width;
    int _height;
    TextureFormat _format;
    FilterMode _filter = FilterMode::Bilinear;

private:
    uint64_t _id;
};

// A texture with pixels in memory; Apply() hands changed pixels to the graphics device.
class Texture2D final : public Texture {
public:
    // Sizes below 1 are raised to 1. Mip chains are not kept: mipChain is accepted and ignored.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8, bool mipChain = false);

    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, Color color);
    void SetPixel32(int x, int y, Color32 color);
    void Fill(Color color);
    // Uploads the pixels to the graphics device (the next draw that samples it sees them).
    void Apply();
    // Copies a rectangle of the active render target (the screen when none) into this texture
    // at (destX, destY). The rectangle is in read-back coordinates (rows from the top); its
    // rows land in this texture in image order. Parts outside either texture are skipped.
    void ReadPixels(RectInt source, int destX, int destY);

    // Raw texels, rows from the bottom, BytesPerTexel bytes each.
    std::span<const uint8_t> Data() const { return _texels; }
    std::span<uint8_t> MutableData() { return _texels; }
    // Bumped by every change of the pixels; devices re-upload when it moves.
    uint64_t Version() const { return _version; }
    uint64_t AppliedVersion() const { return _appliedVersion; }

private:
    std::vector<uint8_t> _texels;
    uint64_t _version = 1;
    uint64_t _appliedVersion = 0;
};

// A texture that cameras draw into. Its content stays until something draws over it. On the
// software device the texels live here, in memory; on the GL device they live on the GPU.
class RenderTexture final : public Texture {
public:
    // depthBits 0 gives no depth buffer.
    RenderTexture(int width, int height, TextureFormat format = TextureFormat::RGBA8, int depthBits = 24);

    int DepthBits() const { return _depthBits; }

    // The render target that ReadPixels reads (nullptr: the screen).
    static RenderTexture* Active();
    static void SetActive(RenderTexture* target);

    // Software device storage: colour texels (rows from the bottom) and depth in 0..1.
    std::vector<uint8_t>& SoftwareTexels() { return _texels; }
    std::vector<float>& SoftwareDepth() { return _depth; }
    // Asks whichever device holds the content for texel (x, y) (rows from the bottom).
    Color GetTexel(int x, int y) const;

private:
    int _depthBits;
    std::vector<uint8_t> _texels;
    std::vector<float> _depth;
};

// Colour conversions between float and 8-bit channels, rounding to nearest as GPUs do.
uint8_t ToUnorm8(float channel);
Color32 ToColor32(Color c);
Color ToColor(Color32 c);

}  // namespace Engine
