/*
 * Draws the labels gathered by Gui through Dear ImGui onto the GL screen. The constructor sets up
 * the ImGui context, the font and the two backends, then registers for window events, which
 * TakeEvent passes on to ImGui. Present runs one whole ImGui frame per call and places the labels
 * itself on the foreground draw list, without ImGui windows.
 */
#include "engine/ui/ImGuiPass.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <cfloat>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/platform/AssetFolder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/GlDevice.h"
#include "engine/ui/Gui.h"

namespace Engine {

namespace {
// Labels are drawn from an atlas baked at this size and scaled; large enough for big text.
constexpr float AtlasPixels = 64.0f;
}  // namespace

ImGuiPass::ImGuiPass(Window& window) : _window(window) {
    const std::string fontFile = AssetFolder::FontFile().string();
    if (!std::filesystem::exists(fontFile))
        throw std::runtime_error(fmt::format("Missing font file {}", fontFile));
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing its settings file to the working directory.
    io.IniFilename = nullptr;
    ImFont* font = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), AtlasPixels, nullptr,
                                                io.Fonts->GetGlyphRangesDefault());
    if (!font) {
        // The destructor does not run when the constructor throws, so the context has to be
        // destroyed here.
        ImGui::DestroyContext();
        throw std::runtime_error(fmt::format("Can't load the font file {}", fontFile));
    }
    _font = font;
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    ImGui_ImplOpenGL3_Init(std::string(Platform::Gl().guiVersion).c_str());
    _window.AddEventSink(*this);
}

ImGuiPass::~ImGuiPass() {
    // The sink goes first, so that no event reaches a backend already shut down. The context goes
    // last because both backends keep their data in it.
    _window.RemoveEventSink(*this);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiPass::TakeEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiPass::Present(GlDevice& device) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Labels are placed in drawable pixels, so ImGui's display is the drawable itself.
    ImGuiIO& io = ImGui::GetIO();
    // The SDL backend's NewFrame has just set the display size and scale from the window; these
    // values must replace them before ImGui::NewFrame reads them.
    const Vector2Int screen = device.ScreenSize();
    io.DisplaySize = ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    auto* font = static_cast<ImFont*>(_font);
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    for (const GuiLabel& label : Gui::Labels()) {
        const float size = static_cast<float>(label.style.fontSize);
        // Measured with the ImGui font that draws the text, not with Gui::TextRect, whose extent
        // comes from the engine's own Font. FLT_MAX and 0 turn off clipping and wrapping.
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, label.text.c_str());
        const int a = static_cast<int>(label.style.alignment);
        const int column = a % 3, row = a / 3;
        float x = label.rect.x, y = label.rect.y;
        if (column == 1) x += (label.rect.width - extent.x) * 0.5f;
        if (column == 2) x += label.rect.width - extent.x;
        if (row == 1) y += (label.rect.height - extent.y) * 0.5f;
        if (row == 2) y += label.rect.height - extent.y;
        if (const Color b = label.style.background; b.a > 0) {
            // The same quarter of the font size as Gui::BackingMargin, used for the corner radius
            // too: 5 pixels at size 20.
            const float m = size * 0.25f;
            draw->AddRectFilled(ImVec2(x - m, y - m), ImVec2(x + extent.x + m, y + extent.y + m),
                                ImGui::ColorConvertFloat4ToU32(ImVec4(b.r, b.g, b.b, b.a)), m);
        }
        const Color c = label.style.textColor;
        draw->AddText(font, size, ImVec2(x, y), ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)),
                      label.text.c_str());
    }
    ImGui::Render();
    // Render only builds the draw data; the GL calls follow in RenderDrawData, so the screen has
    // to be bound before it.
    device.BindScreen();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Engine
