/*
 * Collects one level's sections in a private buffer, so the optional shuffle mixes only this
 * rule's sections and leaves those already in the caller's list where they are.
 */
#include "toolkit/level_management/LevelRule.h"

#include "toolkit/extensions/CollectionExtensions.h"

namespace Orlemby::LevelManagement {

void LevelRule::GetSections(SectionList& result) {
    _buffer.clear();
    for (const LevelSectionRule& rule : _rules) rule.GetSections(_buffer);
    if (_shuffleSections) Extensions::CollectionExtensions::Shuffle(_buffer);
    result.insert(result.end(), _buffer.begin(), _buffer.end());
}

}  // namespace Orlemby::LevelManagement
