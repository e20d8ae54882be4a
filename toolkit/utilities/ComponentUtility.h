#pragma once
// Component look-ups over lists of components.

#include <vector>

#include "engine/core/Component.h"

namespace Orlemby::Utilities {

class ComponentUtility final {
public:
    ComponentUtility() = delete;

    // For each element in order, the R on the element's scene object; elements without one
    // (and null elements) are skipped, so the result may be shorter than the input.
    template <class T, class R>
    static std::vector<R*> Convert(const std::vector<T*>& list) {
        std::vector<R*> result;
        result.reserve(list.size());
        for (T* element : list)
            if (element)
                if (R* found = element->Object().template GetComponent<R>()) result.push_back(found);
        return result;
    }
};

}  // namespace Orlemby::Utilities
