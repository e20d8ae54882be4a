/*
 * Keeps each scene's lists of cameras and renderers in step with where their objects live.
 * Register enters an object in its current scene's system, and Unregister searches every live one.
 * Objects can change scene in between, so Live and Unloading pass such entries on to the system of
 * the object's present scene.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/PointerList.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Engine {

void RenderSystem::Add(Camera& camera) {
    AddOnce(_cameras, camera);
}
void RenderSystem::Remove(Camera& camera) {
    RemoveItem(_cameras, camera);
}
void RenderSystem::Add(Renderer& renderer) {
    AddOnce(_renderers, renderer);
}
void RenderSystem::Remove(Renderer& renderer) {
    RemoveItem(_renderers, renderer);
}

namespace {
std::vector<RenderSystem*> Systems() {
    return LiveSystems<RenderSystem>();
}

template <class T>
void HandOver(RenderSystem& system, const std::vector<T*>& list) {
    // The list is the system's own member, which Remove changes, so the strays are gathered before
    // any is moved.
    std::vector<T*> strays;
    for (T* item : list)
        if (&item->GetScene() != &system.GetScene()) strays.push_back(item);
    for (T* item : strays) {
        system.Remove(*item);
        item->GetScene().template System<RenderSystem>().Add(*item);
    }
}
// The structure as this context's last hand-over saw it.
struct HandedOver {
    StructureMark mark;
};
}  // namespace

// Entries whose object now belongs to another scene must leave before this system goes, or they
// would no longer be drawn.
void RenderSystem::Unloading() {
    HandOver(*this, _cameras);
    HandOver(*this, _renderers);
}

std::vector<RenderSystem*> RenderSystem::Live() {
    std::vector<RenderSystem*> live = Systems();
    // Objects move between scenes only with a change of the structure: until the next one,
    // every entry is where the last hand-over left it.
    StructureMark& handed = Context::Current().Get<HandedOver>().mark;
    // Skips the walk over all entries when the structure is unchanged; the mark is renewed only
    // after both lists of every system are done.
    if (handed.Moved()) {
        for (RenderSystem* s : live) {
            HandOver(*s, s->_cameras);
            HandOver(*s, s->_renderers);
        }
        handed.Remember();
    }
    return live;
}

void RenderSystem::Register(Camera& camera) {
    camera.GetScene().System<RenderSystem>().Add(camera);
}
void RenderSystem::Register(Renderer& renderer) {
    renderer.GetScene().System<RenderSystem>().Add(renderer);
}
void RenderSystem::Unregister(Camera& camera) {
    for (RenderSystem* s : Systems()) s->Remove(camera);
}
void RenderSystem::Unregister(Renderer& renderer) {
    for (RenderSystem* s : Systems()) s->Remove(renderer);
}

}  // namespace Engine
