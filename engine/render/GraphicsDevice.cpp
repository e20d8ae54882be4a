#include "engine/render/GraphicsDevice.h"

#include <atomic>

#include "engine/core/Context.h"

namespace Engine {

uint64_t NextResourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

namespace {
// The context's device. The main thread's context is never destroyed, so textures and meshes
// held in statics still tell the device they are gone while the program exits.
struct DeviceSlot {
    std::shared_ptr<GraphicsDevice> device;
};
std::shared_ptr<GraphicsDevice>& Slot() {
    return Context::Current().Get<DeviceSlot>().device;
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
