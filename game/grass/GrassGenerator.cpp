/*
 * Builds the blade mesh once, on the first frame, and gives it to the MeshFilter that must sit on
 * the same object. Settings changed after that don't alter the mesh.
 */
#include "game/grass/GrassGenerator.h"

#include <memory>
#include <stdexcept>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

void GrassGenerator::VisitFields(Engine::FieldVisitor& v) {
    v.Field("width", _settings.width);
    v.Field("length", _settings.length);
    v.Field("bladesPerUnitSide", _settings.bladesPerUnitSide);
    v.Field("bladeHeight", _settings.bladeHeight);
    v.Field("bladeRadius", _settings.bladeRadius);
    v.Field("grassTopRandomOffset", _settings.grassTopRandomOffset);
}

void GrassGenerator::FirstFrame() {
    _meshFilter.Reset(GetComponent<Engine::MeshFilter>());
    if (!_meshFilter) throw std::logic_error("GrassGenerator: no MeshFilter on this object");
    // The default settings give 20 * 20 * 3 * 3 = 3600 blades: 14400 vertices and 21600 indices.
    GrassBlades blades = BuildGrassBlades(_settings);
    auto mesh = std::make_shared<Engine::Mesh>("Grass");
    mesh->SetVertices(std::move(blades.vertices));
    mesh->SetTriangles(std::move(blades.indices), 0);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    _meshFilter->SetMesh(std::move(mesh));
}
