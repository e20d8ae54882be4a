#pragma once
// Builds the grass field's blade mesh once, at the first frame, and hands it to the mesh holder
// on the same object. Every run grows a different field (the shared random generator).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "game/grass/GrassBlades.h"

class GrassGenerator : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void FirstFrame() override;

private:
    GrassBladeSettings _settings;  // width, length, bladesPerUnitSide, bladeHeight, ...
    Engine::Ref<Engine::MeshFilter> _meshFilter;
};
