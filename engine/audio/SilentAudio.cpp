/*
 * Play appends the clip's name and the unclamped gain, dropping the oldest entry once full; the
 * total goes on counting, while Count searches only the entries still held.
 */
#include "engine/audio/SilentAudio.h"

#include <algorithm>

namespace Engine {

void SilentAudio::Play(std::shared_ptr<const SoundClip> clip, float gain) {
    if (!clip) return;
    if (_played.size() >= MaxRecorded) _played.pop_front();
    _played.push_back({clip->Name(), gain});
    ++_total;
}

int SilentAudio::Count(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(_played.begin(), _played.end(), [&](const PlayedSound& p) { return p.clip == clip; }));
}

void SilentAudio::Clear() {
    _played.clear();
    _total = 0;
}

}  // namespace Engine
