#pragma once

#include <stdexcept>

namespace Orlemby::LevelManagement {

// Raised by a section rule whose fixed section or bucket is not set.
class LevelSectionRuleException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Orlemby::LevelManagement
