#pragma once
// The fixture every engine, toolkit and game test builds on: a fresh runtime with an empty
// loaded scene, a fresh data folder, a seeded random generator and scripted input.
//
//     TEST_F(SceneTest, TimerCountsDown) {
//         auto& timer = Add<MatchTimer>("Timer");
//         Step(60);                    // sixty frames of 1/60 s
//         StepSeconds(2.0f, 0.02f);    // two seconds in 0.02 s frames
//     }

#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace TestSupport {

// A folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

class SceneTest : public ::testing::Test {
    // Each test plays in a context of its own: nothing a game keeps outside its scenes (the
    // clock, prefs, the screen, the generator) carries over from an earlier test. First, so that
    // every member after it is made and destroyed in it.
    Engine::Context _context;
    Engine::Context::Scope _scope{_context};

protected:
    explicit SceneTest(Engine::RuntimeSettings settings = {});
    ~SceneTest() override;
    // Quits the runtime while the derived fixture's members still exist: the components'
    // last hooks may write to them.
    void TearDown() override;

    Engine::Runtime& Runtime() { return *_runtime; }
    Engine::Scene& Scene() { return _runtime->ActiveScene(); }
    Engine::ScriptedInput& Input() { return *_input; }
    const std::filesystem::path& DataDir() const { return _data.Path(); }

    // Replaces the scene with one made by the builder (brought to life at once).
    void Load(const std::function<void(Engine::Scene&)>& builder, std::string name = "Test");
    // A new object in the active scene.
    Engine::SceneObject& Create(std::string name, Engine::Transform* parent = nullptr);
    // A new object with one component.
    template <class T, class... Args>
    T& Add(std::string name, Args&&... args) {
        return Create(std::move(name)).AddComponent<T>(std::forward<Args>(args)...);
    }

    void Step(int frames = 1, float deltaTime = 1.0f / 60.0f);
    // Frames of deltaTime until at least the given seconds have passed.
    void StepSeconds(float seconds, float deltaTime = 1.0f / 60.0f);

    Engine::LogCapture log;

private:
    TempDir _data;
    std::shared_ptr<Engine::ScriptedInput> _input;
    std::unique_ptr<Engine::Runtime> _runtime;
};

}  // namespace TestSupport
