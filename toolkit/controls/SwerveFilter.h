#pragma once
// Turns horizontal or vertical finger travel into a value between 0 and 1: a travel of
// _maxViewportRange of the viewport sweeps the whole range. The value is kept across touches.

#include "toolkit/controls/ATouchListener.h"

namespace Orlemby::Controls {

class SwerveFilter : public ATouchListener {
public:
    enum class Direction { Vertical = 0, Horizontal = 1 };

    SwerveFilter();

    float Value() const { return _value; }
    // Called after each update of the value, also when it stayed at a bound.
    Engine::Sink<> OnSwerve() { return _onSwerve; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void TouchMoved() override;

private:
    Engine::Event<> _onSwerve;
    Direction _direction = Direction::Vertical;
    float _maxViewportRange = 0.25f;
    float _value = 0;
};

}  // namespace Orlemby::Controls
