#pragma once
// Font: DejaVu Sans baked once into a one-channel glyph atlas (Latin-1), drawn as textured
// rectangles on either graphics device. Sizes are in pixels; the glyphs are scaled from the
// atlas size.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class GraphicsDevice;
class Texture2D;

class Font {
public:
    // The engine's font. Throws std::runtime_error naming the file when it cannot be read.
    static Font& Default();
    explicit Font(const std::filesystem::path& file);
    ~Font();

    // Width of the widest line and height of all lines, in pixels at this size.
    Vector2 Measure(std::string_view text, float size) const;
    float LineHeight(float size) const;
    // Draws text aligned in a rectangle (pixels from the bottom left); it may overflow.
    void Draw(GraphicsDevice& device, std::string_view text, float size, Rect rect, TextAnchor anchor,
              Color color) const;

    const std::shared_ptr<Texture2D>& Atlas() const { return _atlas; }

private:
    struct Glyph {
        float x0, y0, x1, y1;  // atlas rectangle, pixels from the atlas's top left
        float xoff, yoff, xadvance;
    };
    const Glyph* Find(uint32_t codepoint) const;
    float LineWidth(std::string_view line, float scale) const;

    std::shared_ptr<Texture2D> _atlas;
    std::vector<Glyph> _glyphs;
    float _bakeSize = 64;
    float _ascent = 0, _descent = 0, _lineGap = 0;  // at the bake size
};

}  // namespace Engine
