#pragma once
// In the hider role, tells the player whether their hider can be caught right now: "Hidden"
// with a shut eye while it stands in grass (never caught there), "Exposed" with an open eye
// once it is out in the open. The icon and the word both change shape, not only the colour.
// Shown only while a match runs with the player hiding and their hider free.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GameManager;
class Hider;

class ConcealmentCue : public Engine::Component {
public:
    static constexpr const char* kHiddenText = "Hidden";
    static constexpr const char* kExposedText = "Exposed";

    // The eye icons, drawn once: shut (hidden) and open (exposed).
    static const std::shared_ptr<Engine::Texture2D>& ShutEye();
    static const std::shared_ptr<Engine::Texture2D>& OpenEye();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void LateFrame() override;

private:
    Engine::Ref<Hider> _hider;  // the player's
    Engine::Ref<GameManager> _manager;
    Engine::Ref<Engine::SceneObject> _box;
    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Engine::Image> _icon;
    Engine::Color _hiddenBacking{0.05f, 0.25f, 0.1f, 0.7f};
    Engine::Color _exposedBacking{0.45f, 0.08f, 0.05f, 0.75f};
};
