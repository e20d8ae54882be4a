#pragma once
// Trauma shake of its own transform: each request adds trauma (0..1), the visible shake grows
// with a power of it and it recovers linearly. Offsets and angles follow smooth noise along
// scaled time. The shaker writes the local pose every frame, so it belongs on an object whose
// rest pose is its parent's origin; what should shake (a camera) sits on or below it.

#include <memory>

#include "engine/core/Component.h"
#include "toolkit/shake/ShakerPreset.h"

namespace Orlemby::Shake {

class Shaker final : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("_preset", _preset); }

    // Shakes with the current preset (nothing when there is none).
    void Shake(bool resetTrauma);
    // The preset stays active for later frames and requests. An empty preset is stored, then
    // refused with std::invalid_argument; the shaker stays idle.
    void Shake(std::shared_ptr<ShakerPreset> shakerPreset, bool resetTrauma);

    const std::shared_ptr<ShakerPreset>& Preset() const { return _preset; }
    float Trauma() const { return _trauma; }

protected:
    void Created() override;
    void Frame() override;

private:
    std::shared_ptr<ShakerPreset> _preset;
    float _trauma = 0;
    float _seed = 0;
};

}  // namespace Orlemby::Shake
