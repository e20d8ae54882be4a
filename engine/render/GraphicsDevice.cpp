#include "engine/render/GraphicsDevice.h"

#include <atomic>

namespace Engine {

uint64_t NextResourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

namespace {
// Never destroyed: textures and meshes held in other statics still tell the device they are
// gone while the program exits.
std::shared_ptr<GraphicsDevice>& Slot() {
    static auto* device = new std::shared_ptr<GraphicsDevice>();
    return *device;
}
}  // namespace

GraphicsDevice& GraphicsDevice::Current() {
    std::shared_ptr<GraphicsDevice>& d = Slot();
    if (!d) d = MakeSoftwareDevice();
    return *d;
}

GraphicsDevice* GraphicsDevice::TryCurrent() {
    return Slot().get();
}

std::shared_ptr<GraphicsDevice> GraphicsDevice::CurrentShared() {
    Current();
    return Slot();
}

void GraphicsDevice::SetCurrent(std::shared_ptr<GraphicsDevice> device) {
    Slot() = std::move(device);
}

}  // namespace Engine
