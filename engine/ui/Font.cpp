/*
 * Turns a TrueType file into one glyph atlas and lays text out from it. The constructor bakes
 * U+0020 to U+00FF at _bakeSize and keeps the glyph boxes and vertical metrics at that size, so
 * measuring and drawing only multiply by size / _bakeSize. Measure and Draw both split text with
 * Lines, decode it with NextCodepoint and look glyphs up with Find, which keeps a measured extent
 * in step with what is drawn.
 */
#include "engine/ui/Font.h"

#include <fmt/format.h>
#include <stb_truetype.h>
#include <stdexcept>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/platform/RegularFile.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {
// Glyph index 0 is this character: 'A' (65) sits at index 33 and U+00FF at index 223.
constexpr int FirstChar = 32;
constexpr int CharCount = 224;  // up to U+00FF
constexpr int AtlasSize = 1024;

// Decodes UTF-8 one code point at a time; a malformed byte reads as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    // The lead byte's high bits give the number of continuation bytes. A continuation byte in lead
    // position, or 0xF8 and above, gives -1.
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits. For C3 A9, 0xC3 & 0x1F is 3, and (3
    // << 6) | 0x29 is 233, U+00E9.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call decodes it afresh and
        // a character after a cut-off sequence survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// The views point into the caller's text, which must outlive them. The loop runs one step past the
// end to close the last line: "a\n" gives "a" and an empty line, and empty text gives one empty
// line.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}
}  // namespace

Font& Font::Default() {
    static Font font(AssetFolder::FontFile());
    return font;
}

Font::Font(const std::filesystem::path& file) {
    const FileText read = ReadWholeFile(file);
    if (!read) throw std::runtime_error(fmt::format("Can't read the font file {}", file.string()));
    std::vector<unsigned char> data(read.text.begin(), read.text.end());
    stbtt_fontinfo info;
    // The empty check comes first because stb_truetype reads the header straight from the buffer.
    // info then points into data, so data must stay in place until the last use of info.
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        throw std::runtime_error(fmt::format("The font file {} is not a TrueType font", file.string()));
    std::vector<unsigned char> bitmap(static_cast<size_t>(AtlasSize) * AtlasSize);
    std::vector<stbtt_bakedchar> baked(CharCount);
    stbtt_BakeFontBitmap(data.data(), 0, _bakeSize, bitmap.data(), AtlasSize, AtlasSize, FirstChar, CharCount,
                         baked.data());
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, _bakeSize);
    _ascent = static_cast<float>(ascent) * scale;
    // stb_truetype reports the descent as a negative number, below the baseline; LineHeight
    // subtracts it for that reason.
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(gap) * scale;
    _glyphs.reserve(CharCount);
    for (const auto& b : baked)
        _glyphs.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                           static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
    // Texture rows run from the bottom; the baked bitmap's from the top.
    _atlas = std::make_shared<Texture2D>(AtlasSize, AtlasSize, TextureFormat::R8);
    auto texels = _atlas->MutableData();
    // Bitmap row 0 lands in texture row 1023. Draw computes its v coordinates for this flip, so
    // the two must change together.
    for (int y = 0; y < AtlasSize; ++y)
        std::copy_n(bitmap.data() + static_cast<size_t>(y) * AtlasSize, AtlasSize,
                    texels.data() + static_cast<size_t>(AtlasSize - 1 - y) * AtlasSize);
    _atlas->SetFilter(FilterMode::Bilinear);
    _atlas->Apply();
}

Font::~Font() = default;

// Never returns null: anything outside the baked range, control characters included, takes the
// glyph of '?', which is itself in the range.
const Font::Glyph* Font::Find(uint32_t cp) const {
    if (cp < FirstChar || cp >= FirstChar + CharCount) cp = '?';
    return &_glyphs[cp - FirstChar];
}

float Font::LineHeight(float size) const {
    return (_ascent - _descent + _lineGap) * size / _bakeSize;
}

// Sums the advances, without kerning, just as Draw moves its pen; centred and right-aligned lines
// depend on the two agreeing.
float Font::LineWidth(std::string_view line, float scale) const {
    float w = 0;
    for (size_t i = 0; i < line.size();) w += Find(NextCodepoint(line, i))->xadvance * scale;
    return w;
}

Vector2 Font::Measure(std::string_view text, float size) const {
    const float scale = size / _bakeSize;
    float width = 0;
    const auto lines = Lines(text);
    for (auto line : lines) width = std::max(width, LineWidth(line, scale));
    return {width, LineHeight(size) * static_cast<float>(lines.size())};
}

void Font::Draw(GraphicsDevice& device, std::string_view text, float size, Rect rect, TextAnchor anchor,
                Color color) const {
    if (text.empty() || size <= 0) return;
    const float scale = size / _bakeSize;
    const auto lines = Lines(text);
    const float lineHeight = LineHeight(size);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(anchor);
    // The anchor's value is read as row * 3 + column: 5 gives column 2 and row 1, the right edge
    // at middle height.
    const int column = a % 3, row = a / 3;  // row 0 upper, 2 lower
    float top = rect.YMax();
    if (row == 1) top = rect.y + rect.height * 0.5f + blockHeight * 0.5f;
    if (row == 2) top = rect.y + blockHeight;
    const float atlas = static_cast<float>(AtlasSize);
    // The glyphs go to the device together: one draw for the whole text where it can.
    std::vector<GraphicsDevice::RectPart> quads;
    // A code point takes at least one byte, so the byte count is an upper bound on the glyphs.
    quads.reserve(text.size());
    for (size_t l = 0; l < lines.size(); ++l) {
        const float width = LineWidth(lines[l], scale);
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - width) * 0.5f;
        if (column == 2) x = rect.XMax() - width;
        // y grows upwards here, so each further line is subtracted, and the ascent leads from the
        // line's top down to its baseline.
        const float baseline = top - static_cast<float>(l) * lineHeight - _ascent * scale;
        for (size_t i = 0; i < lines[l].size();) {
            const Glyph& g = *Find(NextCodepoint(lines[l], i));
            const float w = (g.x1 - g.x0) * scale, h = (g.y1 - g.y0) * scale;
            // A glyph with an empty box, such as the space, adds no quad but still advances the
            // pen.
            if (w > 0 && h > 0) {
                // yoff is the glyph top's offset below the baseline (y down in the bitmap).
                const Rect quad{x + g.xoff * scale, baseline - (g.yoff * scale) - h, w, h};
                const Rect uv{g.x0 / atlas, 1.0f - g.y1 / atlas, (g.x1 - g.x0) / atlas,
                              (g.y1 - g.y0) / atlas};
                quads.push_back({quad, uv});
            }
            x += g.xadvance * scale;
        }
    }
    device.DrawRects(quads, color, _atlas.get());
}

}  // namespace Engine
