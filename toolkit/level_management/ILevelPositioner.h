#pragma once

#include "toolkit/level_management/LevelSection.h"

namespace Orlemby::LevelManagement {

// Places the live sections of a level.
class ILevelPositioner {
public:
    virtual ~ILevelPositioner() = default;
    virtual void Place(const SectionList& sections) = 0;
};

}  // namespace Orlemby::LevelManagement
