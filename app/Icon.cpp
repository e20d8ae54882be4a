/*
 * Computes the icon as a function of a point in the unit square and samples it into pixels.
 * DrawIcon lays a grid of samples over each pixel, and Sample paints one point from back to front:
 * sky, back blades, eyes, front blades. The shape tests only answer whether a point is inside, so
 * smooth edges come from the averaging in DrawIcon alone. No state is kept, so the same size gives
 * the same pixels.
 */
#include "app/Icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace App {

namespace {

// The drawing lives in the unit square, y growing downwards.
struct Colour {
    float r, g, b, a;
};

// A t of 0 gives a and 1 gives b. It isn't clamped here, so callers keep it in range.
Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints c over what is there.
void Over(Colour& under, Colour c) {
    // Blending goes towards an opaque c by c's alpha, and the alpha only ever grows. An opaque c
    // simply replaces the colour.
    under = Mix(under, {c.r, c.g, c.b, 1}, c.a);
    under.a = std::max(under.a, c.a);
}

constexpr float Margin = 0.03f, Corner = 0.2f;

bool InRoundedSquare(float x, float y) {
    // Half the side of the inner square that the corner circles are centred on: 0.5 - 0.03 - 0.2 =
    // 0.27. A point is inside when it lies within Corner of that square, so the shape spans 0.03
    // to 0.97.
    const float inner = 0.5f - Margin - Corner;
    const float dx = std::max(std::abs(x - 0.5f) - inner, 0.0f),
                dy = std::max(std::abs(y - 0.5f) - inner, 0.0f);
    return dx * dx + dy * dy <= Corner * Corner;
}

// A blade grows from (baseX, 1) to its tip, bending more the higher it gets, and narrows to a
// point.
struct Blade {
    float baseX, halfWidth, tipX, tipY;
};

bool InBlade(const Blade& b, float x, float y) {
    if (y < b.tipY || y > 1) return false;
    // Height along the blade, 0 at the ground and 1 at the tip. tipY has to stay below 1, or this
    // divides by zero.
    const float t = (1 - y) / (1 - b.tipY);
    // Squaring t keeps the foot upright and bends the top. Halfway up the first back blade, t =
    // 0.5 moves the centre a quarter of the way, from 0.10 to 0.08, with half the width left.
    const float centre = b.baseX + (b.tipX - b.baseX) * t * t;
    return std::abs(x - centre) < b.halfWidth * (1 - t);
}

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

constexpr std::array<Blade, 6> BackBlades = {{
    {0.10f, 0.10f, 0.02f, 0.22f},
    {0.30f, 0.10f, 0.22f, 0.12f},
    {0.50f, 0.11f, 0.56f, 0.10f},
    {0.70f, 0.10f, 0.80f, 0.14f},
    {0.90f, 0.10f, 1.00f, 0.26f},
    {0.40f, 0.08f, 0.36f, 0.30f},
}};
constexpr std::array<Blade, 5> FrontBlades = {{
    {0.04f, 0.12f, 0.14f, 0.46f},
    {0.26f, 0.12f, 0.18f, 0.58f},
    {0.50f, 0.13f, 0.44f, 0.62f},
    {0.74f, 0.12f, 0.84f, 0.56f},
    {0.96f, 0.12f, 0.88f, 0.44f},
}};

// Two eyes peek out of the grass, looking to the right: someone is hiding there.
constexpr float EyeY = 0.49f, EyeRx = 0.085f, EyeRy = 0.1f, PupilR = 0.045f;
constexpr std::array<float, 2> EyeX = {0.39f, 0.61f};

Colour Sample(float x, float y) {
    Colour c{0, 0, 0, 0};
    if (!InRoundedSquare(x, y)) return c;
    const Colour skyTop{0.47f, 0.74f, 0.92f, 1}, skyLow{0.80f, 0.92f, 0.78f, 1};
    c = Mix(skyTop, skyLow, std::clamp(y, 0.0f, 1.0f));
    const Colour back{0.16f, 0.45f, 0.22f, 1}, front{0.33f, 0.68f, 0.27f, 1}, tip{0.62f, 0.84f, 0.36f, 1};
    for (const Blade& b : BackBlades)
        if (InBlade(b, x, y)) Over(c, back);
    for (float eye : EyeX) {
        if (InEllipse(x, y, eye, EyeY, EyeRx, EyeRy)) Over(c, {0.98f, 0.98f, 0.95f, 1});
        // The shift of 0.03 makes the eyes look right. The pupil's edge reaches 0.03 + 0.045 =
        // 0.075 from the eye's centre, still within EyeRx.
        if (InEllipse(x, y, eye + 0.03f, EyeY + 0.01f, PupilR, PupilR)) Over(c, {0.10f, 0.12f, 0.10f, 1});
    }
    // Painted after the eyes so that these blades cover their lower part. Each blade turns from
    // front at the ground to 80% of the way to tip at its point.
    for (const Blade& b : FrontBlades)
        if (InBlade(b, x, y)) Over(c, Mix(front, tip, std::clamp((1 - y) / (1 - b.tipY), 0.0f, 1.0f) * 0.8f));
    return c;
}

uint8_t Byte(float v) {
    // Clamped first, since a value outside 0 to 1 would wrap in the cast. 0.5 gives 127.5, which
    // rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

std::vector<uint8_t> DrawIcon(int size) {
    if (size < MinIconSize || size > MaxIconSize)
        throw std::invalid_argument("icon size " + std::to_string(size) + " is not within " +
                                    std::to_string(MinIconSize) + ".." + std::to_string(MaxIconSize));
    // Enough samples per pixel for smooth edges at every size, fewer on large sizes.
    const int grid = size <= 64 ? 8 : size <= 256 ? 4 : 2;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Averaged with premultiplied colour, so that transparent samples add no black fringe.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx) {
                    // The added 0.5 puts samples at the centres of their cells: with a grid of 8
                    // they sit at 0.0625 to 0.9375 of the pixel.
                    const Colour c =
                        Sample((px + (sx + 0.5f) / grid) / size, (py + (sy + 0.5f) / grid) / size);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
            const float samples = static_cast<float>(grid * grid);
            // Dividing by the summed alpha, not the sample count, turns the colour back to
            // straight alpha. If 16 of 64 samples are covered, the colour is the mean of those 16
            // and alpha is 0.25, stored as 64. The test avoids 0 / 0 in empty pixels.
            out[0] = a > 0 ? Byte(r / a) : 0;
            out[1] = a > 0 ? Byte(g / a) : 0;
            out[2] = a > 0 ? Byte(b / a) : 0;
            out[3] = Byte(a / samples);
        }
    return rgba;
}

}  // namespace App
