#pragma once
// A component that an Initializater above it can (re)initialise on demand.

namespace Orlemby::Miscellaneous {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace Orlemby::Miscellaneous
