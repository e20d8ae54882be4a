/*
 * Ties a component's enabled time to its subscriptions on a TouchManager. Created settles which
 * manager is used, Enabled hooks the six handlers to its events, and Disabled unhooks them. The
 * handlers are virtual, so a subscription made through a base member pointer still reaches the
 * subclass's override.
 */
#include "toolkit/controls/ATouchListener.h"

#include <stdexcept>

namespace Orlemby::Controls {

void ATouchListener::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_touchManager", _touchManager);
}

void ATouchListener::Created() {
    // Only fills a gap: an authored manager is kept even when this object has one of its own.
    if (!_touchManager) _touchManager = GetComponent<Controls::TouchManager>();
}

void ATouchListener::Enabled() {
    Controls::TouchManager* manager = _touchManager.Get();
    // Checked here and not in Created, so a manager may still be assigned between the two.
    if (!manager) throw std::runtime_error("No TouchManager for the touch listener on '" + Name() + "'");
    // Remove before adding, event by event, so a listener is subscribed exactly once.
    manager->OnTouchDown().Remove(this, &ATouchListener::TouchDown);
    manager->OnTouchDown().Add(this, &ATouchListener::TouchDown);
    manager->OnTouchMoved().Remove(this, &ATouchListener::TouchMoved);
    manager->OnTouchMoved().Add(this, &ATouchListener::TouchMoved);
    manager->OnTouchStationary().Remove(this, &ATouchListener::TouchStationary);
    manager->OnTouchStationary().Add(this, &ATouchListener::TouchStationary);
    manager->OnTouchUp().Remove(this, &ATouchListener::TouchUp);
    manager->OnTouchUp().Add(this, &ATouchListener::TouchUp);
    manager->OnTouch().Remove(this, &ATouchListener::Touch);
    manager->OnTouch().Add(this, &ATouchListener::Touch);
    manager->OnPhaseChanged().Remove(this, &ATouchListener::PhaseChanged);
    manager->OnPhaseChanged().Add(this, &ATouchListener::PhaseChanged);
}

void ATouchListener::Disabled() {
    // A manager destroyed first has taken its subscriptions with it.
    if (Controls::TouchManager* manager = _touchManager.Get()) Unsubscribe(*manager);
}

// Must name the same six pairs as Enabled; a handler left out here would go on being called while
// the component is disabled.
void ATouchListener::Unsubscribe(Controls::TouchManager& manager) {
    manager.OnTouchDown().Remove(this, &ATouchListener::TouchDown);
    manager.OnTouchMoved().Remove(this, &ATouchListener::TouchMoved);
    manager.OnTouchStationary().Remove(this, &ATouchListener::TouchStationary);
    manager.OnTouchUp().Remove(this, &ATouchListener::TouchUp);
    manager.OnTouch().Remove(this, &ATouchListener::Touch);
    manager.OnPhaseChanged().Remove(this, &ATouchListener::PhaseChanged);
}

}  // namespace Orlemby::Controls
