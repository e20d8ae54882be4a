#pragma once
// Copies a whole render texture back from the graphics device without stalling it, once or
// periodically, and then answers pixel queries from memory.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

namespace Engine {
class RenderTexture;
}

class AsyncRenderTextureDumper : public Engine::Component {
public:
    // Starts one copy unless one is in flight.
    void Dump();
    // Texel (x, y) of the last copy, in the order the read-back delivers rows (from the top);
    // zeros before the first copy. Throws std::invalid_argument outside the source.
    Engine::Color32 GetPixel(int x, int y) const;
    Engine::Sink<> OnRenderTextureDumped() { return _onRenderTextureDumped; }
    bool Dumping() const { return _dumping; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void FirstFrame() override;
    void Destroyed() override;

private:
    Engine::Routine PeriodicRoutine();
    Engine::Routine CopyRoutine();
    Engine::RenderTexture& Source() const;

    std::shared_ptr<Engine::RenderTexture> _sourceRGBA;
    bool _update = true;
    float _updateSeconds = 1;  // pause between periodic copies, real time
    Engine::Event<> _onRenderTextureDumped;
    Engine::WaitForEndOfFrame _wait;
    Engine::WaitForSecondsRealtime _delay;
    bool _dumping = false;
    std::shared_ptr<std::vector<uint8_t>> _dumpingResult;
};
