#pragma once
// In the hider role, the word that the player freed a caught hider: "{0} is free!" with that
// hider's name, shown for a moment on the HUD each time a caged hider of the match walks free.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
class GameManager;
class Hider;

class FreedToast : public Engine::Component {
public:
    static constexpr const char* kFreedFormat = "{0} is free!";

    bool Shown() const;
    const std::string& Message() const { return _message; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Frame() override;

private:
    struct Watched {
        Engine::Ref<Hider> hider;
        bool caught = false;
    };

    Engine::Ref<Engine::SceneObject> _box;  // hidden while nothing is shown
    Engine::Ref<Engine::Text> _label;
    Engine::Ref<GameManager> _manager;
    std::vector<Engine::Ref<Hider>> _hiders;  // the bots
    float _showSeconds = 2.0f;
    std::vector<Watched> _watched;
    float _hideAt = 0;
    std::string _message;
};
