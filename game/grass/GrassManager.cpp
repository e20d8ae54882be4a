#include "game/grass/GrassManager.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/grass/GrassShaders.h"

namespace {

// trunc(share) clamped to 0 .. count - 1; clamping before the conversion keeps a share that
// an int cannot hold (or one that is not a number) defined.
int ClampedTexel(float share, int count) {
    if (std::isnan(share) || share < 0) return 0;
    const float last = static_cast<float>(count - 1);
    if (share > last) return count - 1;
    return static_cast<int>(share);
}

// Puts back the active render target however the read ends.
class ActiveTargetScope {
public:
    explicit ActiveTargetScope(Engine::RenderTexture* target) : _previous(Engine::RenderTexture::Active()) {
        Engine::RenderTexture::SetActive(target);
    }
    ~ActiveTargetScope() { Engine::RenderTexture::SetActive(_previous); }
    ActiveTargetScope(const ActiveTargetScope&) = delete;
    ActiveTargetScope& operator=(const ActiveTargetScope&) = delete;

private:
    Engine::RenderTexture* _previous;
};

}  // namespace

GrassManager::GrassManager() = default;
GrassManager::~GrassManager() = default;

void GrassManager::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_holeMaskWorldsUnitSize", _holeMaskWorldsUnitSize);
    v.Field("_holeMask", _holeMask);
    v.Field("_cleaners", _cleaners);
    v.Field("_terrainMaterials", _terrainMaterials);
    v.Field("_maskCameras", _maskCameras);
}

Engine::Vector2Int GrassManager::TexelFor(Engine::Vector3 position, Engine::Vector2 fieldSize,
                                          Engine::Vector2Int maskSize) {
    const float column = position.x / fieldSize.x * static_cast<float>(maskSize.x);
    const float row = position.z / fieldSize.y * static_cast<float>(maskSize.y);
    return {ClampedTexel(column, maskSize.x), ClampedTexel(row, maskSize.y)};
}

void GrassManager::Created() {
    _buffer = std::make_unique<Engine::Texture2D>(1, 1, Engine::TextureFormat::R8, false);
    const float w = static_cast<float>(_holeMaskWorldsUnitSize.x);
    const float l = static_cast<float>(_holeMaskWorldsUnitSize.y);

    if (_terrainMaterials.empty()) Engine::Log::Error("No terrain materials assigned!", this);
    for (const auto& material : _terrainMaterials) {
        if (!material) throw std::logic_error("GrassManager: a terrain material is not set");
        material->SetFloat(GrassShaders::MaskWidth(), w);
        material->SetFloat(GrassShaders::MaskLength(), l);
    }
    // A camera looking down with +z up its image sees the field's length as its height; half
    // the width would only fit a square field (a 30 x 40 field would lose 5 units at each end).
    for (const auto& camera : _maskCameras) {
        if (!camera) throw std::logic_error("GrassManager: a mask camera is not set");
        camera->SetOrthographicSize(l * 0.5f);
    }
    if (_holeMask && w > 0 && l > 0 &&
        std::abs(static_cast<float>(_holeMask->Width()) * l - static_cast<float>(_holeMask->Height()) * w) >
            0.01f * static_cast<float>(_holeMask->Width()) * l)
        Engine::Log::Warning(
            fmt::format("The hole mask ({0} x {1}) does not have the field's aspect ({2} x {3})",
                        _holeMask->Width(), _holeMask->Height(), w, l),
            this);
    GetTransform().SetPosition({w * 0.5f, 0, l * 0.5f});
}

void GrassManager::FirstFrame() {
    StartRoutine(ResetRoutine());
}

void GrassManager::Clear() {
    StartRoutine(ResetRoutine());
}

Engine::Routine GrassManager::ResetRoutine() {
    CleanerSetActive(true);
    // After every camera, the mask cameras included, has drawn this frame.
    co_await _wait;
    CleanerSetActive(false);
}

void GrassManager::CleanerSetActive(bool active) {
    for (const auto& cleaner : _cleaners)
        if (Engine::SceneObject* object = cleaner.Get()) object->SetActive(active);
}

bool GrassManager::InGrass(Engine::Vector3 position) {
    if (!_holeMask) throw std::logic_error("GrassManager: _holeMask is not set");
    const Engine::Vector2Int texel =
        TexelFor(position, Engine::Vector2(_holeMaskWorldsUnitSize), _holeMask->Size());
    return GetPixelInefficiently(texel.x, texel.y).r > 0.001f;
}

Engine::Color GrassManager::GetPixelInefficiently(int x, int y) {
    const int width = _holeMask->Width();
    const int height = _holeMask->Height();
    if (x < 0 || y < 0 || x > width - 1 || y > height - 1) {
        Engine::Log::Error(fmt::format("Invalid pixel coordinate: ({0},{1})", x, y), this);
        return {1, 0, 1, 1};
    }
    if (!_buffer) _buffer = std::make_unique<Engine::Texture2D>(1, 1, Engine::TextureFormat::R8, false);
    {
        ActiveTargetScope scope(_holeMask.get());
        // Read-back rows count from the top; mask rows count from the field's near edge.
        _buffer->ReadPixels(Engine::RectInt{x, height - 1 - y, 1, 1}, 0, 0);
    }
    return _buffer->GetPixel(0, 0);
}
