// At the edges of a grass patch, the "Hidden"/"Exposed" answer (the detector's in-grass test) and
// what the field draws there agree: seen from straight above, a point reads as grass where the
// ground is drawn green or a standing blade covers it, as dirt where bare dirt shows. Sampled
// across all four edges of a patch, at least 95 % of the points agree.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/grass/GrassField.h"
#include "tests/game/ArenaTest.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

class EdgeAgreementTest : public MatchTest::ArenaTest {};

TEST_F(EdgeAgreementTest, TheCueAndTheDrawnGrassAgreeAlongPatchEdges) {
    LoadArena(false);  // grass over x 2..6, z 2..6
    constexpr int kPixelsPerUnit = 20, kField = 20;
    auto view = std::make_shared<Engine::RenderTexture>(kField * kPixelsPerUnit, kField * kPixelsPerUnit);
    auto& eye = Create("Top View");
    eye.GetTransform().SetPosition({kField * 0.5f, 30, kField * 0.5f});
    eye.GetTransform().SetRotation(Engine::Math::Euler(90, 0, 0));  // down, +z up the image
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kField * 0.5f);
    camera.SetNearClipPlane(1);
    camera.SetFarClipPlane(60);
    camera.SetBackgroundColor({1, 0, 1, 1});
    camera.SetCullingMask(~(1 << GrassField::MaskLayer));
    camera.SetTargetTexture(view);
    SettleDetectors();

    Engine::Texture2D pixels(view->Width(), view->Height());
    {
        Engine::RenderTexture* previous = Engine::RenderTexture::Active();
        Engine::RenderTexture::SetActive(view.get());
        pixels.ReadPixels({0, 0, view->Width(), view->Height()}, 0, 0);
        Engine::RenderTexture::SetActive(previous);
    }
    const Engine::Color dirt = GrassField::Settings{}.holeColor;
    // +z runs up the image, and the texture's rows from its bottom.
    const auto drawnGrass = [&](Vector2 p) {
        const Engine::Color c =
            pixels.GetPixel(static_cast<int>(p.x * kPixelsPerUnit), static_cast<int>(p.y * kPixelsPerUnit));
        return std::abs(c.r - dirt.r) + std::abs(c.g - dirt.g) + std::abs(c.b - dirt.b) > 0.12f;
    };

    int agree = 0, total = 0;
    const auto sample = [&](Vector2 p) {
        const bool cue = grass->InGrass({p.x, 0, p.y});
        agree += cue == drawnGrass(p);
        ++total;
    };
    for (float along = 2.05f; along < 6; along += 0.1f)
        for (float across = -0.5f; across <= 0.5f; across += 0.05f) {
            sample({2 + across, along});
            sample({6 + across, along});
            sample({along, 2 + across});
            sample({along, 6 + across});
        }
    const float share = static_cast<float>(agree) / static_cast<float>(total);
    std::printf("edge agreement: %.1f %% of %d points\n", 100 * share, total);
    EXPECT_GE(share, 0.95f);
}

}  // namespace
