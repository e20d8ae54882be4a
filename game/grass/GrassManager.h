#pragma once
// The grass field's hole mask: a render texture drawn by orthographic mask cameras, where a red
// texel above 0.001 is grass and anything else a hole. The manager hands the field's size to
// the terrain materials and the mask cameras, resets the mask by showing its cleaners for one
// rendered frame, and answers InGrass by reading one texel back from the graphics device.
//
// The field's near corner is the world origin; it spans W units along x and L along z.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/render/Camera.h"

namespace Engine {
class Material;
class RenderTexture;
class Texture2D;
}  // namespace Engine

class GrassManager : public Engine::Component {
public:
    GrassManager();
    ~GrassManager() override;

    // True when the mask texel under the position's x and z holds grass; y is ignored. A
    // position off the field reads the nearest border texel. Costs one synchronous read-back.
    bool InGrass(Engine::Vector3 position);
    // Shows the cleaners for the current frame once more, resetting the mask.
    void Clear();

    // The mask texel (column, row from the near edge) under a world position, for a field of
    // fieldSize world units and a mask of maskSize texels: the whole part of the position's
    // share of the field, clamped to the mask.
    static Engine::Vector2Int TexelFor(Engine::Vector3 position, Engine::Vector2 fieldSize,
                                       Engine::Vector2Int maskSize);

    const std::shared_ptr<Engine::RenderTexture>& HoleMask() const { return _holeMask; }
    Engine::Vector2Int FieldSize() const { return _holeMaskWorldsUnitSize; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void FirstFrame() override;

private:
    friend struct GrassManagerTestAccess;

    Engine::Color GetPixelInefficiently(int x, int y);
    void CleanerSetActive(bool active);
    Engine::Routine ResetRoutine();

    Engine::Vector2Int _holeMaskWorldsUnitSize{0, 0};
    std::shared_ptr<Engine::RenderTexture> _holeMask;
    std::vector<Engine::Ref<Engine::SceneObject>> _cleaners;
    std::vector<std::shared_ptr<Engine::Material>> _terrainMaterials;
    std::vector<Engine::Ref<Engine::Camera>> _maskCameras;
    std::unique_ptr<Engine::Texture2D> _buffer;  // 1 x 1, red only: receives each read
    Engine::WaitForEndOfFrame _wait;
};
