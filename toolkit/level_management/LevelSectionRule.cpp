/*
 * Adds either one fixed template or a series of bucket draws to the list.
 */
#include "toolkit/level_management/LevelSectionRule.h"

#include "toolkit/level_management/LevelSectionRuleException.h"

namespace Orlemby::LevelManagement {

void LevelSectionRule::GetSections(SectionList& result) const {
    if (!_procedural) {
        if (!_section) throw LevelSectionRuleException("Invalid <b>LevelSection</b> reference");
        result.push_back(_section.Get());
        return;
    }
    if (!_bucket) throw LevelSectionRuleException("Invalid <b>LevelSectionBucket</b> reference");
    // A count of zero or less adds nothing. If a draw throws, the earlier draws stay in result,
    // which LevelRule absorbs by passing its own buffer.
    for (int i = 0; i < _drawsCount; ++i) result.push_back(_bucket->GetRandomSection());
}

}  // namespace Orlemby::LevelManagement
