/*
 * Keeps a copy of a render texture in memory for pixel queries. Created allocates the buffer,
 * CopyRoutine fills it through an asynchronous read-back, and GetPixel reads from it. Copies start
 * from the periodic routine, when _update is set at the first frame, or from Dump.
 */
#include "game/grass/AsyncRenderTextureDumper.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/Readback.h"
#include "engine/render/Texture.h"

void AsyncRenderTextureDumper::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_sourceRGBA", _sourceRGBA);
    v.Field("_update", _update);
    v.Field("_updateSeconds", _updateSeconds);
}

Engine::RenderTexture& AsyncRenderTextureDumper::Source() const {
    if (!_sourceRGBA) throw std::logic_error("AsyncRenderTextureDumper: _sourceRGBA is not set");
    return *_sourceRGBA;
}

void AsyncRenderTextureDumper::Created() {
    // The pause is fixed here, at 0.01 seconds or more; later changes to _updateSeconds don't
    // reach it.
    _delay = Engine::WaitForSecondsRealtime{std::max(0.01f, _updateSeconds)};
    const Engine::RenderTexture& source = Source();
    // 16 bytes a texel where the copy needs 4: the room the read-back may use, kept as authored.
    const size_t bytes = static_cast<size_t>(source.Width()) * static_cast<size_t>(source.Height()) * 16;
    _dumpingResult = std::make_shared<std::vector<uint8_t>>(bytes, uint8_t{0});
}

void AsyncRenderTextureDumper::FirstFrame() {
    if (_update) StartRoutine(PeriodicRoutine());
}

void AsyncRenderTextureDumper::Destroyed() {
    // A read-back still in flight holds its own share of the buffer.
    _dumpingResult.reset();
}

void AsyncRenderTextureDumper::Dump() {
    if (_dumping) return;
    StartRoutine(CopyRoutine());
}

Engine::Routine AsyncRenderTextureDumper::PeriodicRoutine() {
    for (;;) {
        // The pause begins only after the copy has finished, so the period is the copy's duration
        // plus the delay.
        co_await CopyRoutine();
        co_await _delay;
    }
}

Engine::Routine AsyncRenderTextureDumper::CopyRoutine() {
    _dumping = true;
    const Engine::ReadbackRequest request = Engine::AsyncReadback::Request(Source(), 0, _dumpingResult);
    while (!request.Done()) co_await _wait;
    // A failed copy leaves the previous content; it is announced the same way.
    _onRenderTextureDumped.Invoke();
    // Cleared after the event, so a handler that calls Dump() starts no new copy.
    _dumping = false;
}

Engine::Color32 AsyncRenderTextureDumper::GetPixel(int x, int y) const {
    const Engine::RenderTexture& source = Source();
    const int width = source.Width();
    if (x < 0 || y < 0 || x > width - 1 || y > source.Height() - 1)
        throw std::invalid_argument(fmt::format("Invalid pixel coordinate: ({0},{1})", x, y));
    // There is no buffer before Created or after Destroyed.
    if (!_dumpingResult) return {0, 0, 0, 0};
    // Four bytes a texel, row after row: in a texture 160 wide, texel (3, 2) starts at 4 * (3 + 2
    // * 160) = 1292.
    const size_t offset = 4 * (static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width));
    const uint8_t* texel = _dumpingResult->data() + offset;
    return {texel[0], texel[1], texel[2], texel[3]};
}
