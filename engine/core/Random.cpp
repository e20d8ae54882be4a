#include "engine/core/Random.h"

#include <cmath>

namespace Engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

void Random::InitState(uint64_t seed) {
    Generator().seed(seed);
}
void Random::InitFromEntropy() {
    Generator().seed(std::random_device{}());
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    // (A multiplication by the reciprocal: a division here was most of the cost of a draw.)
    constexpr double kScale = 1.0 / 16777215.0;
    const uint64_t bits = Generator()() >> 40;
    return static_cast<float>(static_cast<double>(bits) * kScale);
}

float Random::Range(float min, float max) {
    if (max < min) return min;
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Generator());
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        const float m = std::sqrt(glm::dot(p, p));
        if (m > 1e-4f) return p / m;
    }
}

}  // namespace Engine
