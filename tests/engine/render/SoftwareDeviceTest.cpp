/*
 * Draws small scenes with the software device and compares single texels with values worked out
 * from the geometry. Most tests set up a texture, a camera looking down at it and some flat quads,
 * then call Step, which must run before anything is read back. Apart from the first test, those
 * fields have one unit per texel, so world x and z are also texel coordinates. Other tests follow
 * drawn texels into copies, delayed reads and PNG files, and one drives a device directly, without
 * a scene.
 */
#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/render/Readback.h"
#include "engine/render/ScreenCapture.h"
#include "tests/engine/render/RenderFixture.h"

#include <stb/stb_image.h>

using namespace Engine;

namespace RenderTests {

// Passes no device to the fixture, whose default is the one tested here.
class SoftwareDeviceTest : public RenderFixture {};

// A 10 x 10 field on a 16 x 16 mask: a quad over x, z in 0..5 covers texels 0..7 both ways.
TEST_F(SoftwareDeviceTest, MaskCameraDrawsQuadsOntoTheExpectedTexels) {
    auto mask = std::make_shared<RenderTexture>(16, 16, TextureFormat::R8, 0);
    MaskCamera(mask, 10, 10, 8);
    Flat(Primitives::Quad(), {2.5f, 0, 2.5f}, {5, 5}, Colors::White, 8);
    // At 1.6 texels per unit, 6.875..8.125 maps to 11..13, which covers texels 11 and 12 both
    // ways.
    Flat(Primitives::Quad(), {7.5f, 0, 7.5f}, {1.25f, 1.25f}, Color(0.4f, 0, 0, 1), 8);
    Flat(Primitives::Quad(), {7.5f, 0, 2.5f}, {5, 5}, Colors::White, 3);  // another layer: not drawn
    Step();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t expected = x < 8 && y < 8 ? 255 : 0;
            // The expected value goes through the same kind of 8-bit conversion as the drawn
            // colour, so the comparison can be exact.
            if (x >= 11 && x < 13 && y >= 11 && y < 13) expected = ToUnorm8(0.4f);
            ASSERT_EQ(Red(mask, x, y), expected) << "texel " << x << "," << y;
        }
}

TEST_F(SoftwareDeviceTest, MaskKeepsItsContentUntilDrawnOver) {
    auto mask = std::make_shared<RenderTexture>(8, 8, TextureFormat::R8, 0);
    auto& camera = MaskCamera(mask, 8, 8, 8);
    auto& cleaner = Flat(Primitives::Quad(), {4, 0, 4}, {8, 8}, Colors::White, 8);
    Step();
    // From here the camera no longer clears and the white quad is off, so any white left over
    // comes from the first frame.
    camera.SetClearFlags(CameraClearFlags::Nothing);
    cleaner.Object().SetActive(false);
    Flat(Primitives::Disc(), {1, 0, 1}, {2, 2}, Colors::Black, 8);
    // Several frames run, so content lost on a later one would show as well. Texel (1, 1) lies
    // under the disc and (6, 6) far from it.
    Step(3);
    EXPECT_EQ(Red(mask, 1, 1), 0);
    EXPECT_EQ(Red(mask, 6, 6), 255);
}

TEST_F(SoftwareDeviceTest, CameraAndRendererKeptAcrossLoadsGoOnDrawing) {
    auto mask = std::make_shared<RenderTexture>(8, 8, TextureFormat::R8, 0);
    auto& camera = MaskCamera(mask, 8, 8, 8);
    auto& cleaner = Flat(Primitives::Quad(), {4, 0, 4}, {8, 8}, Color(0.5f, 0, 0, 1), 8);
    Scene().KeepAcrossLoads(camera.Object());
    Scene().KeepAcrossLoads(cleaner.Object());
    // The new scene is empty, so whatever is drawn after it comes from the two kept objects. Their
    // references stay in use across both loads.
    Load([](Engine::Scene&) {});
    Step();
    EXPECT_EQ(Red(mask, 3, 3), ToUnorm8(0.5f));
    // Changing the material between loads shows that the kept renderer still takes changes. A new
    // material's colour is white, hence 255 below.
    cleaner.SetMaterial(std::make_shared<Material>("Unlit/Color"));
    Load([](Engine::Scene&) {});
    Step();
    EXPECT_EQ(Red(mask, 3, 3), 255);
}

// Ground markings drawn with "Unlit/Overlay" show over what stands in front of them; the plain
// transparent shader stays hidden behind it.
TEST_F(SoftwareDeviceTest, OverlayShaderDrawsOverNearerSurfaces) {
    // The depth buffer is needed here: without one the nearer quad could not hide anything.
    auto target = std::make_shared<RenderTexture>(8, 8, TextureFormat::RGBA8, 24);
    MaskCamera(target, 8, 8, 8);
    Flat(Primitives::Quad(), {4, 1, 4}, {8, 8}, Colors::Red, 8);  // nearer the camera, opaque
    // The two green quads split the field at x = 4 and lie at the same height below the red one.
    // They differ in shader alone, and each half is sampled once.
    Flat(Primitives::Quad(), {2, 0, 4}, {4, 8}, Colors::Green, 8, "Unlit/Overlay");
    Flat(Primitives::Quad(), {6, 0, 4}, {4, 8}, Colors::Green, 8, "Unlit/Transparent");
    Step();
    EXPECT_EQ(target->GetTexel(1, 4), Colors::Green);
    EXPECT_EQ(target->GetTexel(6, 4), Colors::Red);
}

TEST_F(SoftwareDeviceTest, PropertyBlockColourReachesOnlyItsRenderer) {
    auto target = std::make_shared<RenderTexture>(8, 8, TextureFormat::RGBA8);
    MaskCamera(target, 8, 8, 8);
    auto material = std::make_shared<Material>("Unlit/Color");
    auto& left = Flat(Primitives::Quad(), {2, 0, 4}, {4, 8}, Colors::White, 8);
    auto& right = Flat(Primitives::Quad(), {6, 0, 4}, {4, 8}, Colors::White, 8);
    // Both renderers now share one material, so a colour written to it would show on both sides.
    left.SetMaterial(material);
    right.SetMaterial(material);
    PropertyBlock block;
    // The block is fetched, changed and set again, which keeps other values the renderer may
    // already have in it.
    right.GetPropertyBlock(block);
    block.SetColor("_Color", Colors::Red);
    right.SetPropertyBlock(block);
    Step();
    EXPECT_EQ(target->GetTexel(1, 1), Colors::White);
    EXPECT_EQ(target->GetTexel(6, 1), Colors::Red);
    // The override belongs to the renderer; the shared material must come out unchanged.
    EXPECT_EQ(material->GetColor("_Color"), Colors::White);
}

TEST_F(SoftwareDeviceTest, AsynchronousReadBackMatchesSynchronousReads) {
    auto target = std::make_shared<RenderTexture>(8, 4, TextureFormat::RGBA8);
    MaskCamera(target, 8, 4, 8);
    // The quad fills the lower left quarter, so swapped rows or columns would show up as a
    // mismatch.
    Flat(Primitives::Quad(), {2, 0, 1}, {4, 2}, Color(0.2f, 0.4f, 0.6f, 1), 8);
    Step();
    // The buffer holds 512 bytes where the texture needs 8 * 4 * 4 = 128: a larger buffer is
    // accepted and filled from its start.
    auto buffer = std::make_shared<std::vector<uint8_t>>(8 * 4 * 16, 0);
    ReadbackRequest request = AsyncReadback::Request(*target, 0, buffer);
    // The request completes during a later Step, never inside the call, so callers have to keep
    // the buffer until then.
    EXPECT_FALSE(request.Done());
    Step();
    ASSERT_TRUE(request.Done());
    EXPECT_FALSE(request.HasError());
    for (int top = 0; top < 4; ++top)
        for (int x = 0; x < 8; ++x) {
            Texture2D one(1, 1);
            RenderTexture::SetActive(target.get());
            // ReadPixels takes its texels from the active render texture and counts rows from the
            // top, as the asynchronous buffer does. For x = 3 and top = 2 the buffer offset is 4 *
            // (3 + 16) = 76.
            one.ReadPixels({x, top, 1, 1}, 0, 0);
            const Color32 sync = one.GetPixel32(0, 0);
            const uint8_t* async = buffer->data() + 4 * (x + top * 8);
            EXPECT_EQ(sync, Color32(async[0], async[1], async[2], async[3])) << x << "," << top;
        }
    // A buffer too small for the texture completes with an error and is left alone.
    auto small = std::make_shared<std::vector<uint8_t>>(4, 7);
    ReadbackRequest failed = AsyncReadback::Request(*target, 0, small);
    Step();
    EXPECT_TRUE(failed.Done());
    EXPECT_TRUE(failed.HasError());
    EXPECT_EQ((*small)[0], 7);
}

TEST_F(SoftwareDeviceTest, CopyTextureCopiesABlockFromEitherKindOfTexture) {
    Texture2D source(4, 4, TextureFormat::RGBA8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source.SetPixel32(x, y, Color32(x * 10, y * 10, 0, 255));
    Texture2D block(2, 2, TextureFormat::RGBA8);
    // The block starts at texel (1, 2) of the source, so (0, 0) receives (10, 20) and (1, 1)
    // receives source texel (2, 3), which is (20, 30).
    Graphics::CopyTexture(source, 0, 0, 1, 2, 2, 2, block, 0, 0, 0, 0);
    EXPECT_EQ(block.GetPixel32(0, 0), Color32(10, 20, 0, 255));
    EXPECT_EQ(block.GetPixel32(1, 1), Color32(20, 30, 0, 255));
    // From a render texture: the lower-left quarter was drawn white.
    auto target = std::make_shared<RenderTexture>(8, 8, TextureFormat::R8, 0);
    MaskCamera(target, 8, 8, 8);
    Flat(Primitives::Quad(), {2, 0, 2}, {4, 4}, Colors::White, 8);
    Step();
    Texture2D copy(8, 8, TextureFormat::R8);
    Graphics::CopyTexture(*target, 0, 0, 2, 2, 8, 8, copy, 0, 0, 0, 0);  // clipped to 6 x 6
    // Copy texel (1, 1) is target texel (3, 3), the last white one, and (2, 2) is (4, 4), already
    // black. Texel (7, 7) lies outside the clipped block and keeps its initial zero.
    EXPECT_EQ(copy.GetPixel32(1, 1).r, 255);
    EXPECT_EQ(copy.GetPixel32(2, 2).r, 0);
    EXPECT_EQ(copy.GetPixel32(7, 7).r, 0);
    // The non-zero third argument is refused with a logged error and no exception.
    Graphics::CopyTexture(source, 0, 1, 0, 0, 1, 1, block, 0, 0, 0, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SoftwareDeviceTest, ScreenshotHasItsTopRowFirst) {
    Screen::SetSize(4, 6);
    auto& camera = Add<Camera>("Main");
    camera.Object().SetTag("MainCamera");
    camera.SetOrthographic(true);
    // The view is 6 units high and 4 wide, one per pixel, and the quad covers y from 0 to 3.
    camera.SetOrthographicSize(3);
    camera.SetBackgroundColor(Colors::Blue);
    camera.GetTransform().SetPosition({0, 0, -10});
    // A red quad over the upper half of the view.
    auto& quad = Create("Quad");
    quad.GetTransform().SetPosition({0, 1.5f, 0});
    quad.GetTransform().SetLocalScale({4, 3, 1});
    quad.AddComponent<MeshFilter>().SetMesh(Primitives::Quad());
    auto red = std::make_shared<Material>("Unlit/Color");
    red->SetMainColor(Colors::Red);
    quad.AddComponent<MeshRenderer>().SetMaterial(red);
    const auto file = DataDir() / "shot.png";
    ScreenCapture::CaptureScreenshot(file);
    Step();
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(Color32(pixels[0], pixels[1], pixels[2], pixels[3]), Color32(255, 0, 0, 255));
    // Skips five rows of four pixels at 4 bytes, 80 bytes in all, to the first pixel of the bottom
    // row.
    const unsigned char* last = pixels + (5 * 4) * 4;
    EXPECT_EQ(Color32(last[0], last[1], last[2], last[3]), Color32(0, 0, 255, 255));
    stbi_image_free(pixels);
}

// Clearing fills the viewport's texels and no others, for each texel size.
TEST_F(SoftwareDeviceTest, ClearFillsExactlyTheViewport) {
    struct Case {
        TextureFormat format;
        RectInt viewport;
    };
    // The last viewport starts outside the target and is taller than it: clipped, it covers
    // columns 0 and 1 over the full height.
    const Case cases[] = {{TextureFormat::R8, {0, 0, 7, 5}},
                          {TextureFormat::R8, {2, 1, 3, 3}},
                          {TextureFormat::RGBA8, {0, 0, 7, 5}},
                          {TextureFormat::RGBA8, {1, 2, 5, 2}},
                          {TextureFormat::RGBA8, {-2, -1, 4, 9}}};
    for (const Case& c : cases) {
        SoftwareDevice device;
        RenderTexture target(7, 5, c.format, 24);
        device.SetRenderTarget(&target);
        // Gives the texels outside the viewport a known colour and depth. It relies on a new
        // render target starting with a viewport that covers all of it.
        device.Clear(true, true, Colors::Black);
        device.SetViewport(c.viewport);
        device.Clear(true, true, Color(1, 0.6f, 0.2f, 0.4f));
        device.SetViewport({0, 0, 7, 5});
        const int bpp = BytesPerTexel(c.format);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool inside = x >= c.viewport.x && x < c.viewport.x + c.viewport.width &&
                                    y >= c.viewport.y && y < c.viewport.y + c.viewport.height;
                const size_t i = static_cast<size_t>(y * 7 + x);
                // Texels are packed without row padding: in RGBA8, texel (3, 2) has index 17 and
                // starts at byte 68.
                const uint8_t* p = target.SoftwareTexels().data() + i * static_cast<size_t>(bpp);
                ASSERT_EQ(p[0], inside ? 255 : 0) << "texel " << x << "," << y;
                if (bpp == 4) {
                    ASSERT_EQ(Color32(p[0], p[1], p[2], p[3]),
                              inside ? ToColor32(Color(1, 0.6f, 0.2f, 0.4f)) : ToColor32(Colors::Black))
                        << "texel " << x << "," << y;
                }
                // Both clears write a depth of 1, so it must hold inside and outside the viewport.
                ASSERT_EQ(target.SoftwareDepth()[i], 1.0f);
            }
    }
}

// A camera with nothing to draw is skipped, unless its depth clear is what a later camera into
// the same target draws against.
TEST_F(SoftwareDeviceTest, EmptyDepthClearStillServesALaterCameraOnItsTarget) {
    auto target = std::make_shared<RenderTexture>(8, 8, TextureFormat::R8, 24);
    auto& clearing = MaskCamera(target, 8, 8, 3);  // layer 3 holds nothing
    clearing.SetClearFlags(CameraClearFlags::Depth);
    auto& drawing = MaskCamera(target, 8, 8, 8);
    drawing.SetClearFlags(CameraClearFlags::Nothing);
    // Places this camera after the clearing one; it clears nothing itself and so depends on the
    // depth left to it.
    drawing.SetDepth(1);
    auto& near = Flat(Primitives::Quad(), {4, 2, 4}, {8, 8}, Colors::White, 8);
    Step();
    // The first frame leaves the near quad's depth in the target, which the second frame has to
    // get rid of.
    ASSERT_EQ(Red(target, 4, 4), 255);
    near.Object().SetActive(false);
    Flat(Primitives::Quad(), {4, 0, 4}, {8, 8}, Color(0.4f, 0, 0, 1), 8);  // further from the cameras
    Step();
    // Had the empty camera's depth clear been skipped, the lower quad would fail against the old
    // depth and the texel would still read 255.
    EXPECT_EQ(Red(target, 4, 4), ToUnorm8(0.4f));
}

}  // namespace RenderTests
