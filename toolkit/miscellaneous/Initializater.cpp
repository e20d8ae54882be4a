/*
 * Gathers the components into a list and calls those that still exist in list order.
 */
#include "toolkit/miscellaneous/Initializater.h"

namespace Orlemby::Miscellaneous {

void Initializater::Created() {
    Gather();
    if (_initializeOnCreated) Initialize();
}

void Initializater::Initialize() {
    // Covers a call that arrives before Created; an empty list still counts as gathered.
    if (!_inits) Gather();
    for (const auto& init : *_inits)
        if (IInitializable* target = init.Get()) target->Initialize();  // one destroyed since is skipped
}

void Initializater::Gather() {
    _inits.emplace();
    for (IInitializable* init : Object().GetComponentsInChildren<IInitializable>())
        _inits->emplace_back(init);
}

}  // namespace Orlemby::Miscellaneous
