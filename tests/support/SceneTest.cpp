/*
 * Sets up a private folder, scripted input and a runtime with an empty scene for each test, then
 * moves the game on by ticking that runtime, so time is counted in frames rather than by a clock.
 */
#include "tests/support/SceneTest.h"

#include <unistd.h>
#include <atomic>

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"

namespace TestSupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one.
    _path = std::filesystem::temp_directory_path() /
            ("tallgrass-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

SceneTest::SceneTest(Engine::RuntimeSettings settings) {
    Engine::Application::SetDataPath(_data.Path());
    Engine::Application::SetHeadless(true);
    Engine::Random::InitState(1);
    _input = std::make_shared<Engine::ScriptedInput>();
    _runtime = std::make_unique<Engine::Runtime>(settings);
    _runtime->SetInputSource(_input);
    Load([](Engine::Scene&) {});
}

void SceneTest::TearDown() {
    _runtime->Quit();
}

SceneTest::~SceneTest() {
    _runtime.reset();
}

void SceneTest::Load(const std::function<void(Engine::Scene&)>& builder, std::string name) {
    _runtime->LoadScene(builder, std::move(name));
}

Engine::SceneObject& SceneTest::Create(std::string name, Engine::Transform* parent) {
    return Scene().CreateObject(std::move(name), parent);
}

void SceneTest::Step(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) _runtime->Tick(deltaTime);
}

void SceneTest::StepSeconds(float seconds, float deltaTime) {
    // The small slack keeps rounding from adding a frame: 100.00002 frames still gives 100, not
    // 101.
    const int frames = static_cast<int>(std::ceil(seconds / deltaTime - 1e-4f));
    Step(std::max(frames, 1), deltaTime);
}

}  // namespace TestSupport
