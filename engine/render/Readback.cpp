/*
 * Tracks texture read-backs from request to delivery. Each request is one shared state, held both
 * by the caller's handle and by the current context's pending list. Request adds it, Update polls
 * its device job and copies the texels out, and CancelAll ends whatever is left; the caller sees
 * the outcome through the flags.
 */
#include "engine/render/Readback.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Context.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

namespace Engine {

struct ReadbackRequest::State {
    std::unique_ptr<IReadbackJob> job;
    std::shared_ptr<std::vector<uint8_t>> buffer;
    bool done = false;
    bool error = false;
};

namespace {
struct PendingReadbacks {
    std::vector<std::shared_ptr<ReadbackRequest::State>> requests;
};
std::vector<std::shared_ptr<ReadbackRequest::State>>& Pending() {
    return Context::Current().Get<PendingReadbacks>().requests;
}
}  // namespace

// A default-constructed request has no state and reads as neither done nor failed.
bool ReadbackRequest::Done() const {
    return _state && _state->done;
}
bool ReadbackRequest::HasError() const {
    return _state && _state->error;
}

ReadbackRequest AsyncReadback::Request(RenderTexture& source, int mipIndex,
                                       std::shared_ptr<std::vector<uint8_t>> buffer) {
    auto state = std::make_shared<ReadbackRequest::State>();
    state->buffer = std::move(buffer);
    // Four bytes per texel: a 64 x 32 source needs a buffer of at least 8192 bytes.
    const size_t needed = static_cast<size_t>(source.Width()) * static_cast<size_t>(source.Height()) * 4;
    if (mipIndex == 0 && state->buffer && state->buffer->size() >= needed)
        state->job = GraphicsDevice::Current().StartReadback(source);
    // A request that cannot be served still completes (with an error) at the next update.
    Pending().push_back(state);
    return ReadbackRequest(state);
}

void AsyncReadback::Update() {
    auto& pending = Pending();
    std::vector<std::shared_ptr<ReadbackRequest::State>> still;
    for (auto& state : pending) {
        if (!state->job) {
            state->done = state->error = true;
            continue;
        }
        std::vector<uint8_t> texels;
        bool error = false;
        if (!state->job->Poll(texels, error)) {
            still.push_back(state);
            continue;
        }
        // The size is tested again because the caller shares the buffer and may have resized it
        // since Request.
        if (!error && texels.size() <= state->buffer->size()) {
            std::memcpy(state->buffer->data(), texels.data(), texels.size());
        } else {
            error = true;
        }
        state->done = true;
        state->error = error;
        // Frees the job now, since the caller's handle can keep the state alive much longer.
        state->job.reset();
    }
    pending.swap(still);
}

int AsyncReadback::PendingCount() {
    return static_cast<int>(Pending().size());
}

void AsyncReadback::CancelAll() {
    // Handles outlive the list, so each state is marked failed first; otherwise their owners would
    // wait forever.
    for (auto& state : Pending()) {
        state->done = state->error = true;
        state->job.reset();
    }
    Pending().clear();
}

}  // namespace Engine
