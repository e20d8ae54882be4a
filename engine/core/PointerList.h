#pragma once
// Registries of non-owning pointers (a scene system's cameras, canvases, ...): each item once.

#include <algorithm>
#include <vector>

namespace Engine {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void RemoveItem(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}

}  // namespace Engine
