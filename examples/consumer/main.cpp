// A small program that uses Orlemby::core from outside the repository: a tween with an easing
// curve, a pushdown automaton, an object pool and a polyline. It prints what it did.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/Orlemby.h"
#include "toolkit/interpolation/Tween.h"
#include "toolkit/miscellaneous/Polyline.h"
#include "toolkit/pools/ObjectPool.h"
#include "toolkit/pushdown_automaton/AutomatonBuilder.h"

using namespace Orlemby;

namespace {

// A state that writes its name into a shared trail on entry.
class NamedState final : public PushdownAutomaton::IState {
public:
    NamedState(std::string name, std::vector<std::string>& trail) : _name(std::move(name)), _trail(trail) {}
    void OnEntry() override { _trail.push_back(_name); }
    void OnExit() override {}
    void OnTick() override {}

private:
    std::string _name;
    std::vector<std::string>& _trail;
};

struct Spark {
    int id = 0;
};

}  // namespace

int main() {
    fmt::print("Orlemby {}\n", Version());

    // A tween: one segment from 0 to 10 in half a second, easing out.
    auto tween = Interpolation::Tween<>::Float();
    tween[0].SetFrom(0).SetTo(10).SetDuration(0.5f).SetEase(Utilities::Ease::EaseOutQuad);
    float last = 0;
    tween.OnUpdate().Add([&](float value) { last = value; });
    tween.Play();
    tween.Update(0.25f);
    fmt::print("tween: EaseOutQuad from 0 to 10, {:.2f} after 0.25 s\n", last);

    // A pushdown automaton: walk while there is speed, then back to whatever came before.
    std::vector<std::string> trail;
    NamedState idle("Idle", trail), walk("Walk", trail);
    float speed = 0;
    PushdownAutomaton::AutomatonBuilder builder;
    builder.From(idle).To(walk, [&] { return speed > 0; });
    builder.From(walk).ToPrevious([&] { return speed == 0; });
    auto automaton = builder.Build(&idle);
    automaton->Reset();
    for (float s : {0.0f, 2.0f, 2.0f, 0.0f}) {
        speed = s;
        automaton->Tick();
    }
    fmt::print("automaton: from Idle to {}\n", fmt::join(trail, " then "));

    // An object pool: a returned object is handed out again before a new one is made.
    int made = 0;
    Pools::ObjectPool<Spark> pool([&] { return std::make_unique<Spark>(Spark{++made}); }, true);
    Spark* first = pool.Get();
    pool.Get();
    pool.Return(first);
    Spark* again = pool.Get();
    fmt::print("pool: made {}, handed out spark {} again\n", made, again->id);

    // A polyline: an L of 4 + 3 units, evaluated halfway along its length.
    const std::vector<Engine::Vector3> corners{{0, 0, 0}, {4, 0, 0}, {4, 0, 3}};
    Miscellaneous::Polyline line(corners);
    const Engine::Vector3 middle = line.EvaluatePositionByPercentage(0.5f);
    fmt::print("polyline: length {:.1f}, halfway at ({:.1f}, {:.1f}, {:.1f})\n", line.Length(), middle.x,
               middle.y, middle.z);
    return 0;
}
