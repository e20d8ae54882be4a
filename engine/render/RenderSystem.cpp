#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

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

std::vector<RenderSystem*> RenderSystem::Live() {
    std::vector<RenderSystem*> out;
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return out;
    if (runtime->HasScene())
        if (RenderSystem* s = runtime->ActiveScene().FindSystem<RenderSystem>()) out.push_back(s);
    if (RenderSystem* s = runtime->PersistentScene().FindSystem<RenderSystem>()) out.push_back(s);
    return out;
}

}  // namespace Engine
