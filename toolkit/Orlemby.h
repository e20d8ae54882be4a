#pragma once
// The Orlemby gameplay toolkit: touch input, character control, camera follow, easing and
// tweens, timed callbacks, state machines, level assembly, pools, shaking, polylines, UI helpers.

namespace Orlemby {
// The toolkit's version, "major.minor.patch".
const char* Version();
}  // namespace Orlemby
