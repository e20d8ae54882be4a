/*
 * Draws one template from the bucket, either independently each time or through a randomizer that
 * remembers its cycle between calls.
 */
#include "toolkit/level_management/LevelSectionBucket.h"

#include <stdexcept>

#include "toolkit/extensions/CollectionExtensions.h"

namespace Orlemby::LevelManagement {

LevelSection* LevelSectionBucket::GetRandomSection() {
    if (_sections.empty()) throw std::runtime_error("Bucket " + AssetName() + " is empty!");
    // Made on the first draw, once the list has been filled, and then kept, because a new
    // randomizer would start the cycle over.
    if (!_randomizer)
        _randomizer = std::make_unique<Miscellaneous::ArrayRandomizer<Engine::Ref<LevelSection>>>(_sections);
    const Engine::Ref<LevelSection> drawn = _allowRepetitionWhenDrawing
                                                ? Extensions::CollectionExtensions::GetRandomItem(_sections)
                                                : _randomizer->GetRandomItem();
    // Only the drawn entry is checked, so an unset one goes unnoticed until its turn comes.
    if (!drawn) throw std::runtime_error("Invalid section reference in bucket " + AssetName());
    return drawn.Get();
}

}  // namespace Orlemby::LevelManagement
