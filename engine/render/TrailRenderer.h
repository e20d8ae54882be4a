#pragma once
// TrailRenderer: a ribbon through the recent positions of its object. While emitting, a point
// is added whenever the object has moved MinVertexDistance; each point lives Time() seconds
// (scaled time) and fades out over its life. Points already laid keep fading when emitting
// stops.

#include <deque>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class TrailRenderer final : public Renderer {
public:
    TrailRenderer();
    void VisitFields(FieldVisitor& v) override;

    // Lifetime of a point, in seconds (0 or more).
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds < 0 ? 0 : seconds; }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool on) { _emitting = on; }
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float d) { _minVertexDistance = d; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color c) { _startColor = c; }

    int PositionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const { return _points.at(static_cast<size_t>(index)).position; }
    void Clear() { _points.clear(); }

    Bounds WorldBounds() const override;
    void Render(GraphicsDevice& device, const Camera& camera) override;

protected:
    void LateFrame() override;

private:
    struct Point {
        Vector3 position;
        float born;
    };
    float _time = 5;
    bool _emitting = true;
    float _width = 0.3f;
    float _minVertexDistance = 0.1f;
    Color _startColor = Colors::White;
    std::deque<Point> _points;
    std::shared_ptr<Mesh> _ribbon = std::make_shared<Mesh>("Trail");
};

}  // namespace Engine
