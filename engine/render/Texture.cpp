/*
 * Keeps texture pixels in CPU memory and moves them between float colours, 8-bit texels and the
 * graphics device. Writes to a Texture2D go through its texel array and raise a version number,
 * which Apply records as ready. Read-backs ask the current device for RGBA bytes, counted from the
 * top row, and flip them to the bottom-up order used here. The active render target is a
 * per-context slot that ReadPixels takes as its source and a dying texture clears.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Context.h"
#include "engine/render/GraphicsDevice.h"

namespace Engine {

namespace {
// The render target drawn into, per context.
struct ActiveTarget {
    // Not owned; null stands for the screen.
    RenderTexture* target = nullptr;
};
RenderTexture*& ActiveSlot() {
    return Context::Current().Get<ActiveTarget>().target;
}
}  // namespace

int BytesPerTexel(TextureFormat format) {
    return format == TextureFormat::R8 ? 1 : 4;
}

// Rounds to nearest: 0.5 gives 127.5, which lround takes to 128. The range tests come first, so
// the cast only sees values from 0 to 255.
uint8_t ToUnorm8(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(channel * 255.0f));
}

Color32 ToColor32(Color c) {
    return {ToUnorm8(c.r), ToUnorm8(c.g), ToUnorm8(c.b), ToUnorm8(c.a)};
}

Color ToColor(Color32 c) {
    return Color(c) / 255.0f;
}

Texture::Texture(int width, int height, TextureFormat format)
    : _width(std::max(1, width)), _height(std::max(1, height)), _format(format), _id(NextResourceId()) {}

Texture::~Texture() {
    if (GraphicsDevice* device = GraphicsDevice::TryCurrent()) device->Released(_id);
    // Compared by id because this is the base class, while the slot holds a RenderTexture.
    // Clearing it sends later reads to the screen instead of a destroyed target.
    if (RenderTexture*& active = ActiveSlot(); active && active->Id() == _id) active = nullptr;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool /*mipChain*/)
    : Texture(width, height, format),
      _texels(static_cast<size_t>(_width) * static_cast<size_t>(_height) *
              static_cast<size_t>(BytesPerTexel(format))) {
    _filter = FilterMode::Bilinear;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    // Row-major from the bottom: in an RGBA8 texture 4 wide, texel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                     static_cast<size_t>(BytesPerTexel(_format));
    if (_format == TextureFormat::R8) return {_texels[i], 0, 0, 255};
    return {_texels[i], _texels[i + 1], _texels[i + 2], _texels[i + 3]};
}

Color Texture2D::GetPixel(int x, int y) const {
    return ToColor(GetPixel32(x, y));
}

// An R8 texture keeps only red. An ignored write leaves the version alone.
void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                     static_cast<size_t>(BytesPerTexel(_format));
    _texels[i] = c.r;
    if (_format == TextureFormat::RGBA8) {
        _texels[i + 1] = c.g;
        _texels[i + 2] = c.b;
        _texels[i + 3] = c.a;
    }
    ++_version;
}

void Texture2D::SetPixel(int x, int y, Color color) {
    SetPixel32(x, y, ToColor32(color));
}

void Texture2D::Fill(Color color) {
    const Color32 c = ToColor32(color);
    const int bpp = BytesPerTexel(_format);
    for (size_t i = 0; i < _texels.size(); i += static_cast<size_t>(bpp)) {
        _texels[i] = c.r;
        if (bpp == 4) {
            _texels[i + 1] = c.g;
            _texels[i + 2] = c.b;
            _texels[i + 3] = c.a;
        }
    }
    ++_version;
}

// Only marks the current version as applied; no pixels are copied here.
void Texture2D::Apply() {
    _appliedVersion = _version;
}

void Texture2D::ReadPixels(RectInt source, int destX, int destY) {
    std::vector<uint8_t> rgba;
    const Vector2Int read = GraphicsDevice::Current().ReadPixels(RenderTexture::Active(), source, rgba);
    // Clipping the source moves where its first texel lands.
    const int skippedLeft = std::max(0, -source.x);
    const int skippedTop = std::max(0, -source.y);
    const int requestedHeight = source.height;
    for (int row = 0; row < read.y; ++row) {
        // Image row (from the top of the rectangle) becomes texture row counted from the bottom.
        const int imageRow = row + skippedTop;
        // With destY 0, height 4 and source.y -1, one row is skipped, so the first row read is
        // image row 1 and lands at y = 2.
        const int y = destY + (requestedHeight - 1 - imageRow);
        for (int col = 0; col < read.x; ++col) {
            const size_t i =
                (static_cast<size_t>(row) * static_cast<size_t>(read.x) + static_cast<size_t>(col)) * 4;
            // Drops texels that fall outside this texture. The caller still has to call Apply
            // afterwards.
            SetPixel32(destX + skippedLeft + col, y, {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]});
        }
    }
}

// Depth starts at 1, the far end of the 0..1 range, and stays empty without depth bits.
RenderTexture::RenderTexture(int width, int height, TextureFormat format, int depthBits)
    : Texture(width, height, format),
      _depthBits(std::max(0, depthBits)),
      _texels(static_cast<size_t>(_width) * static_cast<size_t>(_height) *
              static_cast<size_t>(BytesPerTexel(format))),
      _depth(_depthBits > 0 ? static_cast<size_t>(_width) * static_cast<size_t>(_height) : 0, 1.0f) {
    _filter = FilterMode::Point;
}

RenderTexture* RenderTexture::Active() {
    return ActiveSlot();
}
void RenderTexture::SetActive(RenderTexture* target) {
    ActiveSlot() = target;
}

Color RenderTexture::GetTexel(int x, int y) const {
    std::vector<uint8_t> rgba;
    auto* self = const_cast<RenderTexture*>(this);
    // Flips to read-back rows: at height 4, y = 0 asks for row 3.
    const Vector2Int read = GraphicsDevice::Current().ReadPixels(self, {x, _height - 1 - y, 1, 1}, rgba);
    if (read.x < 1 || read.y < 1) return Colors::Clear;
    return ToColor(Color32{rgba[0], rgba[1], rgba[2], rgba[3]});
}

}  // namespace Engine
