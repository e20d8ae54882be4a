/*
 * Forwards each static draw to one RandomStream held by the current Context, so all callers under
 * that Context advance the same sequence, and an extra draw anywhere shifts the later ones.
 */
#include "engine/core/Random.h"

#include <random>

#include "engine/core/Context.h"

namespace Engine {

namespace {
uint64_t Entropy() {
    std::random_device device;
    // One draw fills the high 32 bits, the other the low 32.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}
struct SharedGenerator {
    RandomStream stream{Entropy()};
};
}  // namespace

RandomStream& Random::Generator() {
    return Context::Current().Get<SharedGenerator>().stream;
}

void Random::InitState(uint64_t seed) {
    // Restarts the sequence: the same seed followed by the same calls repeats the same numbers.
    Generator().Seed(seed);
}
void Random::InitFromEntropy() {
    Generator().Seed(Entropy());
}

float Random::Value() {
    return Generator().Value();
}
float Random::Range(float min, float max) {
    return Generator().Range(min, max);
}
int Random::Range(int min, int max) {
    return Generator().Range(min, max);
}
Vector3 Random::InsideUnitSphere() {
    return Generator().InsideUnitSphere();
}
Vector2 Random::InsideUnitCircle() {
    return Generator().InsideUnitCircle();
}
Vector3 Random::OnUnitSphere() {
    return Generator().OnUnitSphere();
}

}  // namespace Engine
