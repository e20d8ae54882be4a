// Draws all 32 easing curves on one sheet and writes it as a PNG (docs/easing.png):
//     tallgrass_easing_sheet docs/easing.png
// Everything is drawn here on the CPU: the curves sampled from the toolkit's table, the labels
// rasterised from the engine's font with stb_truetype.
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/platform/Screenshot.h"
#include "toolkit/enums/EnumNames.h"
#include "toolkit/utilities/EasingUtility.h"

namespace {

using Orlemby::Utilities::Ease;
using Orlemby::Utilities::EasingUtility;

constexpr int Columns = 8, Rows = 4, PanelWidth = 200, PanelHeight = 170, Margin = 12;
// Comes to 1624 by 704 pixels: 8 panels of 200 and 4 of 170, with a margin of 12 on both sides.
constexpr int SheetWidth = Columns * PanelWidth + 2 * Margin, SheetHeight = Rows * PanelHeight + 2 * Margin;
// Must not exceed Columns times Rows, or the last panels would fall below the sheet. The numbers
// from 0 up to this are cast straight to Ease.
constexpr int CurveCount = 32;

struct Rgb {
    float r, g, b;
};

// An RGBA image that starts out opaque white. Fills and text blend straight into the pixels, while
// lines go through a second buffer that remembers how much the current stroke has covered.
class Sheet {
public:
    Sheet(int width, int height)
        : _width(width), _height(height), _rgba(static_cast<size_t>(width) * height * 4, 255) {}

    // Blends a colour over one pixel with the given coverage (0..1).
    void Blend(int x, int y, Rgb c, float coverage) {
        if (x < 0 || y < 0 || x >= _width || y >= _height || coverage <= 0) return;
        coverage = std::min(coverage, 1.0f);
        uint8_t* p = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
        const float channels[3] = {c.r, c.g, c.b};
        // Only the three colour channels change, so alpha stays at 255. Half coverage of black
        // over white gives 127.5, which rounds to 128.
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<uint8_t>(std::lround(p[i] * (1 - coverage) + channels[i] * 255 * coverage));
    }

    // The right and bottom bounds are exclusive: rows py + 4 to py + 5 make a line one pixel high.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Blend(x, y, c, 1);
    }

    // An anti-aliased segment of the given width, by distance to the segment.
    void Line(float ax, float ay, float bx, float by, float width, Rgb c) {
        const float half = width / 2;
        // The box reaches one pixel past the stroke's half width, which leaves room for the soft
        // edge. It may extend beyond the sheet, as Cover drops such pixels.
        const int x0 = static_cast<int>(std::floor(std::min(ax, bx) - half - 1));
        const int x1 = static_cast<int>(std::ceil(std::max(ax, bx) + half + 1));
        const int y0 = static_cast<int>(std::floor(std::min(ay, by) - half - 1));
        const int y1 = static_cast<int>(std::ceil(std::max(ay, by) + half + 1));
        const float dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f - ax, py = y + 0.5f - ay;
                // The nearest point on the segment, as a fraction of its length. Clamping it
                // rounds off the ends, and a segment of no length becomes a dot instead of
                // dividing by zero.
                const float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0;
                const float distance = std::hypot(px - t * dx, py - t * dy);
                // Coverage falls from 1 to 0 over one pixel around the edge. For a width of 2.2 it
                // is full up to a distance of 0.6 and gone at 1.6.
                const float coverage = std::clamp(half + 0.5f - distance, 0.0f, 1.0f);
                // Overlapping segments of one curve must not darken their joints: keep the maximum.
                Cover(x, y, c, coverage);
            }
    }

    // Starts a new stroke: coverage is kept per stroke so that its segments do not add up.
    void NewStroke() { std::fill(_coverage.begin(), _coverage.end(), 0.0f); }

    std::vector<uint8_t>& Pixels() { return _rgba; }

private:
    void Cover(int x, int y, Rgb c, float coverage) {
        // The bounds are tested here as well as in Blend, because CoverageAt indexes its buffer
        // without a check.
        if (x < 0 || y < 0 || x >= _width || y >= _height || coverage <= 0) return;
        float& seen = CoverageAt(x, y);
        if (coverage <= seen) return;
        // Blending the increase over what is already there approximates max(coverage).
        const float extra = (coverage - seen) / (1 - seen + 1e-6f);
        seen = coverage;
        Blend(x, y, c, extra);
    }
    float& CoverageAt(int x, int y) {
        // The buffer is allocated on the first covered pixel. Until then NewStroke has nothing to
        // clear.
        if (_coverage.empty()) _coverage.assign(static_cast<size_t>(_width) * _height, 0.0f);
        return _coverage[static_cast<size_t>(y) * _width + x];
    }

    int _width, _height;
    std::vector<uint8_t> _rgba;
    std::vector<float> _coverage;
};

// The font info points into the loaded bytes, so _data must stay unchanged for as long as text is
// drawn. Draw doesn't test Ok; the caller has to do so first.
class Text {
public:
    explicit Text(const std::string& fontFile) {
        std::ifstream in(fontFile, std::ios::binary);
        _data.assign(std::istreambuf_iterator<char>(in), {});
        // A file that can't be read leaves _data empty, and the test order then keeps stb_truetype
        // from parsing an empty buffer.
        _ok = !_data.empty() &&
              stbtt_InitFont(&_font, reinterpret_cast<const unsigned char*>(_data.data()), 0) != 0;
    }
    bool Ok() const { return _ok; }

    // Draws text with its baseline at y, centred on cx.
    void Draw(Sheet& sheet, const std::string& text, float cx, int baseline, float pixels, Rgb c) {
        const float scale = stbtt_ScaleForPixelHeight(&_font, pixels);
        // A first pass adds up the advances, since the starting point for centred text depends on
        // the whole width.
        float width = 0;
        for (char ch : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&_font, ch, &advance, &bearing);
            width += advance * scale;
        }
        float x = cx - width / 2;
        for (char ch : text) {
            int advance = 0, bearing = 0, w = 0, h = 0, xoff = 0, yoff = 0;
            stbtt_GetCodepointHMetrics(&_font, ch, &advance, &bearing);
            unsigned char* glyph = stbtt_GetCodepointBitmap(&_font, scale, scale, ch, &w, &h, &xoff, &yoff);
            // The offsets lead from the pen position and baseline to the bitmap's top left corner.
            // A glyph without a shape, such as a space, has no pixels to blend and only moves the
            // pen.
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx)
                    sheet.Blend(static_cast<int>(std::lround(x)) + xoff + gx, baseline + yoff + gy, c,
                                glyph[gy * w + gx] / 255.0f);
            stbtt_FreeBitmap(glyph, nullptr);
            x += advance * scale;
        }
    }

private:
    std::vector<char> _data;
    stbtt_fontinfo _font{};
    bool _ok = false;
};

}  // namespace

// Exits with 2 for a wrong number of arguments and with 1 if the font can't be loaded or the image
// can't be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    const std::string fontFile = Engine::AssetFolder::FontFile().string();
    Text text(fontFile);
    if (!text.Ok()) {
        std::fprintf(stderr, "Can't load the font file %s\n", fontFile.c_str());
        return 1;
    }

    // One vertical range for every panel, so that overshoots compare at a glance.
    constexpr int Samples = 240;
    // Starting from 0 and 1 keeps both guide lines inside every plot and makes the range at least
    // 1, so toY never divides by zero.
    float low = 0, high = 1;
    for (int e = 0; e < CurveCount; ++e)
        for (int i = 0; i <= Samples; ++i) {
            const float v = EasingUtility::Evaluate01(static_cast<Ease>(e), static_cast<float>(i) / Samples);
            low = std::min(low, v);
            high = std::max(high, v);
        }

    Sheet sheet(SheetWidth, SheetHeight);
    const Rgb frame{0.85f, 0.87f, 0.84f}, guide{0.62f, 0.66f, 0.60f}, curve{0.13f, 0.38f, 0.22f},
        label{0.15f, 0.15f, 0.15f};
    for (int e = 0; e < CurveCount; ++e) {
        // Panels fill row by row: curve 10 lands in column 2 of row 1, at x 412 and y 182.
        const int px = Margin + (e % Columns) * PanelWidth, py = Margin + (e / Columns) * PanelHeight;
        sheet.Fill(px + 4, py + 4, px + PanelWidth - 4, py + PanelHeight - 4, {0.96f, 0.97f, 0.95f});
        sheet.Fill(px + 4, py + 4, px + PanelWidth - 4, py + 5, frame);
        const std::string name = Orlemby::Enums::EnumName(static_cast<Ease>(e));
        text.Draw(sheet, std::to_string(e) + " " + name, px + PanelWidth / 2.0f, py + 24, 15, label);

        // Plot area below the label; y grows downwards in the image.
        const float left = px + 18.0f, right = px + PanelWidth - 18.0f, top = py + 36.0f,
                    bottom = py + PanelHeight - 14.0f;
        // Maps low to the bottom and high to the top of a plot 120 pixels high. If the range were
        // -0.1 to 1.1, the value 0 would sit 10 pixels above the bottom.
        auto toY = [&](float v) { return bottom - (v - low) / (high - low) * (bottom - top); };
        sheet.NewStroke();
        sheet.Line(left, toY(0), right, toY(0), 1, guide);
        sheet.NewStroke();
        sheet.Line(left, toY(1), right, toY(1), 1, guide);
        sheet.NewStroke();
        sheet.Line(left, toY(0), left, toY(1), 1, guide);
        // Without a fresh stroke the curve would be left out wherever a guide had already covered
        // the pixel as much.
        sheet.NewStroke();
        float lastX = left, lastY = toY(EasingUtility::Evaluate01(static_cast<Ease>(e), 0));
        // The whole curve is one stroke. Its 240 segments advance about 0.7 pixels each, so
        // neighbours overlap heavily and rely on the maximum kept by Cover. These are the sample
        // points that set the range, so none lies outside the plot.
        for (int i = 1; i <= Samples; ++i) {
            const float t = static_cast<float>(i) / Samples;
            const float x = left + t * (right - left),
                        y = toY(EasingUtility::Evaluate01(static_cast<Ease>(e), t));
            sheet.Line(lastX, lastY, x, y, 2.2f, curve);
            lastX = x;
            lastY = y;
        }
    }
    if (!Engine::WritePng(argv[1], SheetWidth, SheetHeight, sheet.Pixels())) return 1;
    std::printf("wrote %s (%dx%d, curves from %.2f to %.2f)\n", argv[1], SheetWidth, SheetHeight, low, high);
    return 0;
}
