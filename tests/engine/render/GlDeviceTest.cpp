#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <fstream>

#include "engine/platform/Window.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Readback.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/GlContext.h"

using namespace Engine;

namespace RenderTests {

namespace {
// One hidden window (an EGL surface under SDL_VIDEODRIVER=offscreen) for the whole binary.
Window* SharedWindow() {
    // Opened on the first call and kept until the program exits; a null result is kept too, so a
    // failed opening is not tried again.
    static std::unique_ptr<Window> window = TestSupport::OpenHiddenGlWindow(64, 64);
    return window.get();
}
}  // namespace

class GlDeviceTest : public RenderFixture {
protected:
    void SetUp() override {
        // The check comes first because the device compiles its shaders when constructed, which
        // needs a current GL context.
        TALLGRASS_REQUIRE_GL(SharedWindow() != nullptr);
        gl = std::make_shared<GlDevice>();
    }
    void UseGl() { GraphicsDevice::SetCurrent(gl); }
    void UseSoftware() { GraphicsDevice::SetCurrent(std::make_shared<SoftwareDevice>()); }

    // Reads through the current device, so call it before switching away from the device that
    // drew. The result has four bytes per texel, also for a one-channel texture.
    static std::vector<uint8_t> AllTexels(RenderTexture& texture) {
        std::vector<uint8_t> rgba;
        GraphicsDevice::Current().ReadPixels(&texture, {0, 0, texture.Width(), texture.Height()}, rgba);
        return rgba;
    }

    // A lit sphere on grey, seen from above, drawn into a 32 x 32 target.
    std::shared_ptr<RenderTexture> LitBall() {
        auto target = std::make_shared<RenderTexture>(32, 32, TextureFormat::RGBA8);
        auto& camera = MaskCamera(target, 4, 4, 8);
        camera.SetBackgroundColor(Colors::Gray);
        auto& ball =
            Flat(Primitives::Sphere(), {2, 0, 2}, {3, 3}, Color(0.9f, 0.3f, 0.2f, 1), 8, "Lit/Diffuse");
        ball.GetTransform().SetLocalScale(Vector3(3));
        return target;
    }

    std::shared_ptr<GlDevice> gl;
};

// The hole mask's promise: both devices put flat-coloured shapes on the same texels.
TEST_F(GlDeviceTest, SoftwareAndGlDrawTheSameMaskTexels) {
    // 16 by 12 units over 64 by 48 texels makes a texel 0.25 units wide. The square centred on x =
    // 2.125 with side 2.5 therefore spans 0.875 to 3.375 units, or 3.5 to 13.5 texels, which puts
    // its edges exactly on texel centres.
    auto mask = std::make_shared<RenderTexture>(64, 48, TextureFormat::R8, 0);
    MaskCamera(mask, 16, 12, 8);
    Flat(Primitives::Quad(), {4, 0, 3}, {8, 6}, Colors::White, 8);
    Flat(Primitives::Disc(), {11.3f, 0, 6.1f}, {5.3f, 5.3f}, Color(0.6f, 0, 0, 1), 8);
    auto& turned = Flat(Primitives::Quad(), {8.2f, 0, 9.4f}, {3.1f, 1.7f}, Colors::White, 8);
    turned.GetTransform().Rotate({0, 0, 37});
    // Edges through texel centres: the fill convention decides who owns them.
    Flat(Primitives::Quad(), {2.125f, 0, 9.125f}, {2.5f, 2.5f}, Color(0.2f, 0, 0, 1), 8);
    auto triangle = std::make_shared<Mesh>("Triangle");
    triangle->SetVertices({{0, 0, 0}, {0.125f, 0.5f, 0}, {0.5f, 0.125f, 0}});
    triangle->SetTriangles({0, 1, 2});
    Flat(triangle, {13, 0, 1}, {5, 5}, Colors::White, 8);

    UseSoftware();
    Step();
    const std::vector<uint8_t> software = AllTexels(*mask);
    UseGl();
    Step();
    const std::vector<uint8_t> hardware = AllTexels(*mask);
    ASSERT_EQ(software.size(), hardware.size());
    int differing = 0, grass = 0;
    // Only red is compared, as the mask has one channel; the step of 4 passes over the other bytes
    // of each texel.
    for (size_t i = 0; i < software.size(); i += 4) {
        if (software[i] != hardware[i]) {
            if (differing < 10)
                ADD_FAILURE() << "texel " << (i / 4) % 64 << "," << 47 - static_cast<int>(i / 4 / 64)
                              << " (from the top)"
                              << ": software " << int(software[i]) << ", GL " << int(hardware[i]);
            ++differing;
        }
        grass += software[i] > 0;
    }
    EXPECT_EQ(differing, 0);
    // Two empty masks would match as well, so this proves that shapes were drawn. The first quad
    // alone covers 32 x 24 = 768 texels.
    EXPECT_GT(grass, 500);
}

// As on the software device: "Unlit/Overlay" shows over a nearer surface, "Unlit/Transparent"
// stays behind it.
TEST_F(GlDeviceTest, OverlayShaderDrawsOverNearerSurfacesOnGl) {
    UseGl();
    auto target = std::make_shared<RenderTexture>(8, 8, TextureFormat::RGBA8, 24);
    MaskCamera(target, 8, 8, 8);
    // Red covers the whole target at height 1, above both green quads at height 0. Texel 1 then
    // samples the overlay's half and texel 6 the transparent one's.
    Flat(Primitives::Quad(), {4, 1, 4}, {8, 8}, Colors::Red, 8);
    Flat(Primitives::Quad(), {2, 0, 4}, {4, 8}, Colors::Green, 8, "Unlit/Overlay");
    Flat(Primitives::Quad(), {6, 0, 4}, {4, 8}, Colors::Green, 8, "Unlit/Transparent");
    Step();
    EXPECT_EQ(target->GetTexel(1, 4), Colors::Green);
    EXPECT_EQ(target->GetTexel(6, 4), Colors::Red);
}

TEST_F(GlDeviceTest, PropertyBlockColourAndReadBacksOnGl) {
    UseGl();
    auto target = std::make_shared<RenderTexture>(8, 4, TextureFormat::RGBA8);
    MaskCamera(target, 8, 4, 8);
    auto material = std::make_shared<Material>("Unlit/Color");
    auto& left = Flat(Primitives::Quad(), {2, 0, 2}, {4, 4}, Colors::White, 8);
    auto& right = Flat(Primitives::Quad(), {6, 0, 2}, {4, 4}, Colors::White, 8);
    // Both quads share one material object, so the white texel on the left shows that the block's
    // colour stayed with the right quad and did not enter the material.
    left.SetMaterial(material);
    right.SetMaterial(material);
    PropertyBlock block;
    block.SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 1));
    right.SetPropertyBlock(block);
    Step();
    EXPECT_EQ(target->GetTexel(1, 0), Colors::White);
    // Compared in 8 bits, since 0.2, 0.4 and 0.6 are stored as 51, 102 and 153 and need not come
    // back as the same floats.
    EXPECT_EQ(ToColor32(target->GetTexel(6, 3)), ToColor32(Color(0.2f, 0.4f, 0.6f, 1)));

    auto buffer = std::make_shared<std::vector<uint8_t>>(8 * 4 * 16, 0);
    ReadbackRequest request = AsyncReadback::Request(*target, 0, buffer);
    EXPECT_FALSE(request.Done());
    // Bounded, so that a read-back that never finishes fails the assertion below instead of
    // hanging the run.
    for (int i = 0; i < 5 && !request.Done(); ++i) Step();
    ASSERT_TRUE(request.Done());
    EXPECT_FALSE(request.HasError());
    const std::vector<uint8_t> sync = AllTexels(*target);
    // The buffer holds 512 bytes and the image 8 x 4 x 4 = 128, so only that first part is
    // compared.
    EXPECT_TRUE(std::equal(sync.begin(), sync.end(), buffer->begin()));
}

TEST_F(GlDeviceTest, LitShapesLookAlikeOnBothDevices) {
    auto target = LitBall();
    UseSoftware();
    Step();
    const auto software = AllTexels(*target);
    UseGl();
    Step();
    const auto hardware = AllTexels(*target);
    int far = 0;
    for (size_t i = 0; i < software.size(); ++i) far += std::abs(int(software[i]) - int(hardware[i])) > 3;
    // Edge texels may fall either way; the body must agree.
    EXPECT_LT(far, 40);
}

// The browser's dialect, on a desktop driver that takes GLSL ES 3.00 too: every shader compiles
// with its prelude, a scene draws as with the desktop dialect, a read-back is there at once (no
// buffer mapping) and a wireframe comes out as the triangles' edges (no polygon modes).
TEST_F(GlDeviceTest, TheEsDialectDrawsAsTheDesktopOne) {
    std::shared_ptr<GlDevice> es;
    try {
        es = std::make_shared<GlDevice>(GlDevice::DefaultShaderFolder(), GlDialect::Es3());
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << "the driver takes no GLSL ES 3.00: " << e.what();
    }
    auto target = LitBall();
    UseGl();
    Step();
    const auto desktop = AllTexels(*target);
    GraphicsDevice::SetCurrent(es);
    Step();
    EXPECT_EQ(AllTexels(*target), desktop);

    auto buffer = std::make_shared<std::vector<uint8_t>>(32 * 32 * 4, 0);
    ReadbackRequest request = AsyncReadback::Request(*target, 0, buffer);
    Step();
    ASSERT_TRUE(request.Done());
    EXPECT_FALSE(request.HasError());
    EXPECT_TRUE(std::equal(desktop.begin(), desktop.end(), buffer->begin()));

    // A wire quad over the whole target: its outline and diagonal are drawn, the rest is not.
    es->BeginFrame({32, 32});
    es->SetRenderTarget(target.get());
    es->Clear(true, true, Colors::Black);
    ViewState view;
    view.projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    es->SetView(view);
    es->DrawMeshColored(*Primitives::Quad(), glm::scale(Matrix4x4(1.0f), Vector3(1.9f)), Colors::White, true);
    std::vector<uint8_t> wire;
    es->ReadPixels(target.get(), {0, 0, 32, 32}, wire);
    int lit = 0;
    for (size_t i = 0; i < wire.size(); i += 4) lit += wire[i] > 128;
    EXPECT_GT(lit, 32 * 2) << "edges are drawn";
    EXPECT_LT(lit, 32 * 8) << "the faces are not filled";
}

// The screen is drawn into the window while it has the window's size and offscreen at any other
// size; either way a read-back gives the frame just drawn, whole, at the screen's size, also
// after going from one to the other and back.
TEST_F(GlDeviceTest, ScreenInTheWindowOrOffscreenReadsBackTheFrameJustDrawn) {
    const Vector2Int window = SharedWindow()->DrawableSize();
    gl->DrawScreenIntoWindow(window);
    UseGl();
    // A frame of `size`: cleared to `clear`, its lower left quarter `quarter`; read back whole.
    const auto frame = [&](Vector2Int size, Color clear, Color quarter) {
        gl->BeginFrame(size);
        gl->Clear(true, true, clear);
        gl->DrawRect({0, 0, size.x / 2.0f, size.y / 2.0f}, quarter, nullptr, {0, 0, 1, 1});
        std::vector<uint8_t> rgba;
        // Read before Present, as a swap can leave the contents of the window's back buffer
        // undefined.
        EXPECT_EQ(gl->ReadPixels(nullptr, {0, 0, size.x, size.y}, rgba), size);
        gl->SetRenderTarget(nullptr);
        gl->EndFrame();
        gl->Present(window);
        return rgba;
    };
    // Read-backs start at the top row.
    const auto texel = [](const std::vector<uint8_t>& rgba, Vector2Int size, int x, int yFromTop) {
        const size_t i =
            (static_cast<size_t>(yFromTop) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
        return Color32{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const Vector2Int small{window.x / 2, window.y / 4};
    struct Case {
        const char* what;
        Vector2Int drawable, size;
        Color32 clear, quarter;
    };
    // Each case has its own pair of colours, so a frame left over from the case before is noticed.
    // The last one tells the device that the drawable is 0 x 0, which no frame matches, to get
    // offscreen drawing at the window's own size.
    for (const Case& c : {Case{"in the window", window, window, red, green},
                          Case{"offscreen, smaller", window, small, blue, white},
                          Case{"in the window again", window, window, green, blue},
                          Case{"offscreen at the window's size", {0, 0}, window, white, red}}) {
        SCOPED_TRACE(c.what);
        gl->DrawScreenIntoWindow(c.drawable);
        const std::vector<uint8_t> rgba = frame(c.size, ToColor(c.clear), ToColor(c.quarter));
        ASSERT_EQ(rgba.size(), static_cast<size_t>(c.size.x * c.size.y * 4));
        // In a 64 x 64 frame the quarter spans columns 0 to 31 and rows 32 to 63 from the top. The
        // probes hit its outer corner, its inner corner at (31, 32), and just outside it at (32,
        // 32) and (0, 31), so a flip or a shift by one texel fails.
        EXPECT_EQ(texel(rgba, c.size, 0, c.size.y - 1), c.quarter);
        EXPECT_EQ(texel(rgba, c.size, c.size.x / 2 - 1, c.size.y / 2), c.quarter);
        EXPECT_EQ(texel(rgba, c.size, c.size.x / 2, c.size.y / 2), c.clear);
        EXPECT_EQ(texel(rgba, c.size, c.size.x - 1, 0), c.clear);
        EXPECT_EQ(texel(rgba, c.size, 0, c.size.y / 2 - 1), c.clear);
    }
}

// A shader that is missing stops the start naming the file; one that does not compile logs
// the compiler's message with the file's name.
// Rectangles drawn together (a text's glyphs) blend over each other exactly as drawn one by
// one, overlaps, skipped empty ones and a texture's part included, on both devices.
TEST_F(GlDeviceTest, RectanglesDrawnTogetherMatchThemDrawnOneByOne) {
    // With alpha below 1, the overlaps depend on the drawing order and on how often a texel is
    // blended.
    const Color color(0.9f, 0.4f, 0.2f, 0.6f);
    const std::vector<GraphicsDevice::RectPart> parts{{{2, 2, 12, 10}, {0, 0, 1, 1}},
                                                      {{8, 5, 12, 10}, {0, 0, 1, 1}},
                                                      {{4, 4, 0, 9}, {0, 0, 1, 1}},  // empty: skipped
                                                      {{6, 1, 5, 20}, {0.25f, 0, 0.5f, 1}}};
    auto texture = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA8);
    // Red and alpha vary with x and green with y, so the two ways of drawing differ if they sample
    // different parts of the texture.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture->SetPixel32(x, y,
                                Color32{static_cast<uint8_t>(60 * x), static_cast<uint8_t>(50 * y), 200,
                                        static_cast<uint8_t>(100 + 40 * x)});
    texture->Apply();
    for (const Texture* tex :
         {static_cast<const Texture*>(nullptr), static_cast<const Texture*>(texture.get())}) {
        for (const auto& device :
             std::vector<std::shared_ptr<GraphicsDevice>>{gl, std::make_shared<SoftwareDevice>()}) {
            GraphicsDevice::SetCurrent(device);
            const auto draw = [&](bool together) {
                auto target = std::make_shared<RenderTexture>(24, 24);
                device->BeginFrame({24, 24});
                device->SetRenderTarget(target.get());
                device->SetViewport({0, 0, 24, 24});
                device->Clear(true, true, Color(0.1f, 0.2f, 0.3f, 1));
                if (together)
                    device->DrawRects(parts, color, tex);
                else
                    for (const auto& p : parts) device->DrawRect(p.pixels, color, tex, p.uv);
                std::vector<uint8_t> rgba;
                device->ReadPixels(target.get(), {0, 0, 24, 24}, rgba);
                device->SetRenderTarget(nullptr);
                device->EndFrame();
                return rgba;
            };
            const std::vector<uint8_t> oneByOne = draw(false);
            EXPECT_EQ(draw(true), oneByOne) << (device == gl ? "GL" : "software") << (tex ? " textured" : "");
            EXPECT_NE(oneByOne, std::vector<uint8_t>(oneByOne.size(), oneByOne[0]));  // something was drawn
        }
    }
}

TEST_F(GlDeviceTest, ShaderFilesThatAreMissingOrBrokenAreNamed) {
    TestSupport::TempDir folder;
    for (const auto& entry : std::filesystem::directory_iterator(GlDevice::DefaultShaderFolder()))
        std::filesystem::copy(entry.path(), folder.Path() / entry.path().filename());
    std::filesystem::remove(folder.Path() / "grass_blades.vert");
    try {
        GlDevice device(folder.Path());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("grass_blades.vert"), std::string::npos) << e.what();
    }
    // Put back, so that the second failure can only come from the broken file.
    std::filesystem::copy(GlDevice::DefaultShaderFolder() / "grass_blades.vert",
                          folder.Path() / "grass_blades.vert");
    {
        // The enclosing block closes the stream, so the text is in the file before the device
        // reads it.
        std::ofstream broken(folder.Path() / "lit_diffuse.frag");
        broken << "#version 330 core\nvoid main() { this is not glsl; }\n";
    }
    EXPECT_THROW(GlDevice device(folder.Path()), std::runtime_error);
    const auto errors = log.Messages(LogLevel::Error);
    // The log is not cleared between the two constructions, so a single error also means that the
    // missing file threw without logging one.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("lit_diffuse.frag"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("error"), std::string::npos) << errors[0];
}

TEST_F(GlDeviceTest, WindowPausesWhileMinimisedOrInTheBackground) {
    Window& window = *SharedWindow();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window.Handle());
    auto send = [&](Uint8 event) {
        e.window.event = event;
        EXPECT_TRUE(window.HandleEvent(e));
    };
    EXPECT_FALSE(window.Paused());
    window.TakeBackgroundVisit();
    // No window manager gave it the focus yet (Xvfb without one): losing it is no pause.
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(window.Paused());
    EXPECT_FALSE(window.TakeBackgroundVisit());
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(window.Paused());
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(window.Paused());
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(window.Paused());
    EXPECT_TRUE(window.TakeBackgroundVisit()) << "the visit is kept until asked for";
    EXPECT_FALSE(window.TakeBackgroundVisit());
    send(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(window.Paused());
    send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(window.Paused());
    // A browser tab hidden and shown again: both arrive in the first frame after.
    send(SDL_WINDOWEVENT_HIDDEN);
    send(SDL_WINDOWEVENT_SHOWN);
    EXPECT_FALSE(window.Paused());
    EXPECT_TRUE(window.TakeBackgroundVisit());
    EXPECT_FALSE(window.CloseRequested());
}

}  // namespace RenderTests
