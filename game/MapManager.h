#pragma once
// Shows one of the authored maps per scene load and moves on to the next one at every reload,
// so consecutive matches rotate through the maps.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MapManager : public Engine::Component {
public:
    // Starts of a map manager so far; class-wide, kept across reloads. It is saved in the
    // settings when a match starts on the map shown, and a launch sets it from there, so the
    // rotation goes on across launches; a launch that ends before any match leaves it stored as
    // it was, and the next launch shows the same map again.
    static int ReloadCount();
    static void SetReloadCount(int count);
    // At launch, once the preferences are read: the rotation goes on from the stored count.
    static void RestoreRotation();
    // Index in _maps of the map shown by this load; -1 before FirstFrame.
    int ActiveMapIndex() const { return _activeMapIndex; }
    Engine::SceneObject* ActiveMap() const;

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void FirstFrame() override;
    void Destroyed() override;

private:
    void MatchStarted();

    std::vector<Engine::Ref<Engine::SceneObject>> _maps;
    int _activeMapIndex = -1;
};
