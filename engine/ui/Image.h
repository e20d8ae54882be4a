#pragma once
// Image: a rectangle filled with a colour (times its texture, if it has one).

#include <memory>

#include "engine/ui/Graphic.h"

namespace Engine {

class Texture;

class Image final : public Graphic {
public:
    Image() : Graphic(true) {}
    void VisitFields(FieldVisitor& v) override;

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    void Draw(GraphicsDevice& device) override;

private:
    std::shared_ptr<Texture> _texture;
};

}  // namespace Engine
