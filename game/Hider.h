#pragma once
// Every hider, bot or player: each frame it asks whether the active seeker catches it now (never
// in grass; else very close, or inside the seeker's narrow cone with a clear line over the
// navigation mesh). A caught hider sits in its cage until the player's hider frees it. It also
// sets its look for the chosen role and its colour.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/PropertyBlock.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "game/grass/GrassDetector.h"
#include "game/grass/GrassManager.h"

class Seeker;

class Hider : public Engine::Component {
public:
    // Half the seeker's cone of vision, degrees: a hider at this angle or more is outside it.
    static constexpr float kConeHalfAngle = 22.5f;

    bool Caught() const { return _caught; }
    // false -> true shuts the hider in (detector off, effect, cage); true -> false frees it.
    void SetCaught(bool caught);
    ::GrassDetector* GrassDetector() const { return _grassDetector.Get(); }
    void InitAppearance(bool playerIsSeeking);
    // The catch rule against this seeker, now.
    bool CatchTest(const Seeker& seeker) const;
    // The rule's reach alone: near enough, or inside the cone with a clear line, whatever the
    // grass, the seeker's state or the cage say.
    bool InReach(const Seeker& seeker) const;
    // Whether the rule would catch this free hider were the seeker hunting: out of the grass and
    // in reach. What the marker under the hider shows, also while the seeker counts.
    bool CatchableBy(const Seeker& seeker) const;
    Engine::Color BodyColor() const { return _color; }
    // Caught within this distance of the seeker, whichever way it faces (units).
    float SeekerInnerRadius() const { return _seekerInnerRadius; }
    // Caught within this distance inside the cone, with a clear line (units).
    float SeekerConeVisionRadius() const { return _seekerConeVisionRadius; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;

private:
    void ApplyColor();

    Engine::Ref<Engine::SceneObject> _cage;
    Engine::Ref<Engine::ParticleEffect> _caughtEffect;
    float _seekerConeVisionRadius = 3;
    float _seekerInnerRadius = 2;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Color _color{1, 1, 1, 1};
    std::shared_ptr<Engine::Material> _diffuseTransparent;
    std::shared_ptr<Engine::Material> _diffuse;
    Engine::Ref<::GrassDetector> _grassDetector;
    bool _caught = false;
    std::unique_ptr<Engine::PropertyBlock> _block;
};
