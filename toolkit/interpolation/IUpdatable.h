#pragma once

namespace Orlemby::Interpolation {

// Something its owner advances once per frame with the frame time.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void Update(float deltaTime) = 0;
};

}  // namespace Orlemby::Interpolation
