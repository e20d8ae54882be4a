#pragma once

namespace Orlemby::Interpolation {

class IPlayable {
public:
    virtual ~IPlayable() = default;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Pauses and rewinds to the start.
    virtual void Stop() = 0;
};

}  // namespace Orlemby::Interpolation
