#pragma once
// Base of the components that react to touches: bound to a TouchManager while enabled, each
// touch event is handed to an overridable handler. Subclasses that override Created, Enabled or
// Disabled call the base first.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/controls/TouchManager.h"

namespace Orlemby::Controls {

class ATouchListener : public Engine::Component {
public:
    // The source of touches: authored, else the TouchManager of the same scene object.
    Controls::TouchManager* TouchManager() const { return _touchManager.Get(); }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    // Subscribes once however often it runs; throws std::runtime_error without a manager.
    void Enabled() override;
    void Disabled() override;
    void Created() override;

    virtual void TouchDown() {}
    virtual void TouchMoved() {}
    virtual void TouchStationary() {}
    virtual void TouchUp() {}
    virtual void Touch() {}
    virtual void PhaseChanged(TouchPhase) {}

private:
    void Unsubscribe(Controls::TouchManager& manager);

    Engine::Ref<Controls::TouchManager> _touchManager;
};

}  // namespace Orlemby::Controls
