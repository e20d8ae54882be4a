#pragma once
// Asynchronous read-back of a render texture: ask for it, then look at the request once per
// frame until it is done. The device copies the whole texture (mip 0) as RGBA8, 4 bytes per
// texel, rows from the top (read-back coordinates), into the front of the caller's buffer.
// Requests are completed by the render pipeline at the end of a frame's rendering, never
// during the call that made them. The request shares the buffer, so the caller may drop its
// own reference while a read-back is in flight.

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class RenderTexture;

class ReadbackRequest {
public:
    ReadbackRequest() = default;
    bool Done() const;
    // Done, but nothing was delivered (buffer too small, texture gone, device error); the
    // buffer keeps its previous content.
    bool HasError() const;
    explicit operator bool() const { return _state != nullptr; }

    struct State;

private:
    friend class AsyncReadback;
    explicit ReadbackRequest(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

class AsyncReadback {
public:
    // mipIndex must be 0 (no mip chains are kept); another index completes with an error.
    static ReadbackRequest Request(RenderTexture& source, int mipIndex,
                                   std::shared_ptr<std::vector<uint8_t>> buffer);
    // Completes the requests whose texels have arrived (the render pipeline calls it).
    static void Update();
    static int PendingCount();
    // Drops every pending request as failed (device change, runtime teardown).
    static void CancelAll();
};

}  // namespace Engine
