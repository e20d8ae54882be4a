#pragma once
// A scene test with a render pipeline on a fresh graphics device (software unless a test
// installs another), and small builders for cameras and flat-coloured meshes.

#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareDevice.h"
#include "engine/render/Texture.h"
#include "tests/support/SceneTest.h"

namespace RenderTests {

class RenderFixture : public TestSupport::SceneTest {
protected:
    explicit RenderFixture(
        std::shared_ptr<Engine::GraphicsDevice> device = std::make_shared<Engine::SoftwareDevice>()) {
        Engine::GraphicsDevice::SetCurrent(std::move(device));
        Engine::Screen::SetSize(64, 96);
        Runtime().SetRenderPipeline(std::make_shared<Engine::RenderPipeline>());
    }
    ~RenderFixture() override {
        Engine::RenderTexture::SetActive(nullptr);
        Engine::GraphicsDevice::SetCurrent(nullptr);
    }

    // An orthographic camera looking straight down at the centre of a W x L field from above,
    // its view's up along +z, as the hole-mask cameras are set up.
    Engine::Camera& MaskCamera(std::shared_ptr<Engine::RenderTexture> target, float fieldWidth,
                               float fieldLength, int layer) {
        auto& camera = Add<Engine::Camera>("Mask camera");
        camera.GetTransform().SetPosition({fieldWidth * 0.5f, 10, fieldLength * 0.5f});
        camera.GetTransform().SetRotation(Engine::Math::Euler(90, 0, 0));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(fieldLength * 0.5f);  // the texture's aspect gives the width
        camera.SetBackgroundColor(Engine::Colors::Black);
        camera.SetCullingMask(1 << layer);
        camera.SetTargetTexture(std::move(target));
        return camera;
    }

    // A mesh lying flat on the ground (its x-y plane turned onto x-z), in one colour.
    Engine::MeshRenderer& Flat(std::shared_ptr<Engine::Mesh> mesh, Engine::Vector3 center,
                               Engine::Vector2 size, Engine::Color color, int layer,
                               const char* shader = "Unlit/Color") {
        auto& object = Create("Flat");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(center);
        object.GetTransform().SetRotation(Engine::Math::Euler(90, 0, 0));
        object.GetTransform().SetLocalScale({size.x, size.y, 1});
        object.AddComponent<Engine::MeshFilter>().SetMesh(std::move(mesh));
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        auto material = std::make_shared<Engine::Material>(shader);
        material->SetMainColor(color);
        renderer.SetMaterial(material);
        return renderer;
    }

    // Texel (x, y) of a render texture, rows from the bottom, through a 1 x 1 read.
    static uint8_t Red(const std::shared_ptr<Engine::RenderTexture>& texture, int x, int y) {
        Engine::Texture2D buffer(1, 1, Engine::TextureFormat::R8);
        Engine::RenderTexture* previous = Engine::RenderTexture::Active();
        Engine::RenderTexture::SetActive(texture.get());
        buffer.ReadPixels({x, texture->Height() - 1 - y, 1, 1}, 0, 0);
        Engine::RenderTexture::SetActive(previous);
        return buffer.GetPixel32(0, 0).r;
    }
};

}  // namespace RenderTests
