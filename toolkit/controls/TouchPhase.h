#pragma once

namespace Orlemby::Controls {

// The platform's own touch-phase values. Canceled is never reported; it only marks "no phase yet".
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

}  // namespace Orlemby::Controls
