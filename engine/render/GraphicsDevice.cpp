#include "engine/render/GraphicsDevice.h"

#include <atomic>

namespace Engine {

uint64_t NextResourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

namespace {
std::shared_ptr<GraphicsDevice>& Slot() {
    static std::shared_ptr<GraphicsDevice> device;
    return device;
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
