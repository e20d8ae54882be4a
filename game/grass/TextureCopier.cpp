/*
 * Copies a block of texels from a source into a texture on the CPU side, and times single-texel
 * reads. FirstFrame creates both textures in the source's format, and Frame starts either job on a
 * key press. CopyTo takes one of two paths: direct access to the bytes of a plain texture, or a
 * device read-back for a render texture.
 */
#include "game/grass/TextureCopier.h"

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

void TextureCopier::VisitFields(Engine::FieldVisitor& v) {
    v.Field("source", _source);
    v.Field("copyStartPos", _copyStartPos);
    v.Field("copySize", _copySize);
    v.Field("targetMat", _targetMat);
    v.Field("readTestTextureSize", _readTestTextureSize);
}

void TextureCopier::FirstFrame() {
    if (!_source) throw std::logic_error("TextureCopier: source is not set");
    if (!_targetMat) throw std::logic_error("TextureCopier: targetMat is not set");
    // Sharing the source's format gives both textures the same bytes per texel, which the
    // byte-for-byte copy in CopyTo relies on.
    _dest = std::make_shared<Engine::Texture2D>(_copySize.x, _copySize.y, _source->Format(), false);
    _targetMat->SetMainTexture(_dest);
    _texturePerformanceTest = std::make_shared<Engine::Texture2D>(_readTestTextureSize, _readTestTextureSize,
                                                                  _source->Format(), false);
    _targetMat->SetMainTexture(_texturePerformanceTest);
}

void TextureCopier::Frame() {
    using Engine::Input;
    using Engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Space) && _dest) CopyTo(*_dest, _copyStartPos.x, _copyStartPos.y);
    if (Input::GetKeyDown(KeyCode::R)) ReadTest();
}

void TextureCopier::CopyTo(Engine::Texture2D& destination, int sourceX, int sourceY) {
    using namespace Engine;
    if (!_source) throw std::logic_error("TextureCopier: source is not set");
    const int w = destination.Width(), h = destination.Height();
    // The whole block must fit, edges included: in a source 256 wide, a block 64 wide may start at
    // 192 at the latest, as 192 + 64 = 256.
    if (sourceX < 0 || sourceY < 0 || sourceX + w > _source->Width() || sourceY + h > _source->Height()) {
        Log::Error(
            fmt::format("Copy block ({0},{1}) {2} x {3} is outside the source", sourceX, sourceY, w, h),
            this);
        return;
    }
    const int bytes = BytesPerTexel(destination.Format());
    std::span<uint8_t> out = destination.MutableData();
    if (auto* texture = dynamic_cast<const Texture2D*>(_source.get())) {
        const std::span<const uint8_t> in = texture->Data();
        const int sourceBytes = BytesPerTexel(texture->Format());
        // Each side is indexed with its own row width. In a source 4 texels wide, a block starting
        // at (1, 2) begins at texel 2 * 4 + 1 = 9 and lands at texel 0.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < bytes; ++c)
                    out[static_cast<size_t>((y * w + x) * bytes + c)] = in[static_cast<size_t>(
                        ((sourceY + y) * texture->Width() + sourceX + x) * sourceBytes + c)];
    } else if (auto* target = dynamic_cast<RenderTexture*>(_source.get())) {
        // Read-back rows count from the top; texture rows from the bottom.
        std::vector<uint8_t> rgba;
        // For a target 100 high, sourceY 10 and h 20, the read starts at row 70 from the top. Rows
        // 70 to 89 there are rows 29 down to 10 from the bottom.
        GraphicsDevice::Current().ReadPixels(target, {sourceX, target->Height() - sourceY - h, w, h}, rgba);
        // The rows arrive top first, so h - 1 - y turns them over. The read-back has 4 bytes per
        // texel, of which the first ones are kept, as many as the destination holds.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < bytes; ++c)
                    out[static_cast<size_t>((y * w + x) * bytes + c)] =
                        rgba[static_cast<size_t>(((h - 1 - y) * w + x) * 4 + c)];
    }
    destination.Apply();
    const Color first = destination.GetPixel(0, 0);
    Log::Info(
        fmt::format("pixel color: RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", first.r, first.g, first.b, first.a),
        this);
}

void TextureCopier::ReadTest() {
    if (!_texturePerformanceTest) return;
    const auto start = std::chrono::steady_clock::now();
    const int size = _texturePerformanceTest->Width();
    float sink = 0;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) sink += _texturePerformanceTest->GetPixel(x, y).r;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The sum gives the reads a use, so the loop isn't dropped as idle work; multiplied by 0.0 it
    // leaves the logged seconds unchanged.
    Engine::Log::Info(fmt::format("Read time: {}", elapsed.count() + sink * 0.0), this);
}
