#pragma once
// A bench tool for the mask: space copies a block of the source into a texture shown by the
// target material; R times reading a large texture texel by texel.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace Engine {
class Material;
class Texture;
class Texture2D;
}  // namespace Engine

class TextureCopier : public Engine::Component {
public:
    // Copies the block of the source at (sourceX, sourceY) of destination's size into
    // destination at (0, 0), then logs destination's first texel. A block reaching outside the
    // source is refused with an error.
    void CopyTo(Engine::Texture2D& destination, int sourceX, int sourceY);

    const std::shared_ptr<Engine::Texture2D>& Dest() const { return _dest; }
    const std::shared_ptr<Engine::Texture2D>& TexturePerformanceTest() const {
        return _texturePerformanceTest;
    }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void FirstFrame() override;
    void Frame() override;

private:
    void ReadTest();

    std::shared_ptr<Engine::Texture> _source;
    std::shared_ptr<Engine::Texture2D> _dest;
    Engine::Vector2Int _copyStartPos{0, 0};
    Engine::Vector2Int _copySize{0, 0};
    std::shared_ptr<Engine::Material> _targetMat;
    int _readTestTextureSize = 4096;
    std::shared_ptr<Engine::Texture2D> _texturePerformanceTest;
};
