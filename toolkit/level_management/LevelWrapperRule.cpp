/*
 * Surrounds a finished level with optional extra sections: level A, B with prepend S and append E
 * becomes S, A, B, E.
 */
#include "toolkit/level_management/LevelWrapperRule.h"

namespace Orlemby::LevelManagement {

void LevelWrapperRule::Wrap(SectionList& level) {
    if (_prependAdditionalRules) {
        _buffer.clear();
        _prependRule.GetSections(_buffer);
        level.insert(level.begin(), _buffer.begin(), _buffer.end());
    }
    if (_appendAdditionalRules) _appendRule.GetSections(level);
}

}  // namespace Orlemby::LevelManagement
