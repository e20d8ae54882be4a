#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Fields.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/SceneTest.h"

using namespace Engine;

namespace {

// A 20 x 20 field with a 4 x 2 x 4 obstacle at the origin, baked at scene load.
class NavigationTest : public TestSupport::SceneTest {
protected:
    void SetUp() override {
        Load([](Engine::Scene& scene) {
            SceneObject& field = scene.CreateObject("Field");
            field.AddComponent<NavMeshSurface>();
            SceneObject& ground = scene.CreateObject("Ground", &field.GetTransform());
            ground.GetTransform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
            SceneObject& rock = scene.CreateObject("Rock", &field.GetTransform());
            rock.GetTransform().SetPosition({0, 1, 0});
            rock.AddComponent<BoxCollider>().SetSize({4, 2, 4});
            rock.AddComponent<NavMeshObstacle>().SetSize({4, 2, 4});
        });
    }
    NavMeshWorld& Nav() { return Scene().System<NavMeshWorld>(); }
};

}  // namespace

TEST_F(NavigationTest, BakesAtLoadAndDropsTheMeshWhenSwitchedOff) {
    auto* surface = Scene().FindComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(Nav().HasMesh());
    EXPECT_GT(surface->PolygonCount(), 0);
    surface->SetEnabled(false);
    EXPECT_FALSE(Nav().HasMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 5}, hit, 1.0f));
    surface->SetEnabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 5}, hit, 1.0f));
}

TEST_F(NavigationTest, SurfaceWithoutGroundWarnsAndBakesNothing) {
    auto& empty = Add<NavMeshSurface>("Empty");
    EXPECT_FALSE(empty.BuildNavMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavMeshSurface 'Empty' found no walkable geometry to bake"));
    EXPECT_TRUE(Nav().HasMesh());  // the field's mesh stays
}

TEST_F(NavigationTest, RayThroughObstacleHitsWithNormalTowardCaster) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({-6, 0, 0}, {6, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    // The obstacle's face is at x = -2, the agent radius keeps the mesh 0.5 short of it.
    EXPECT_NEAR(hit.position.x, -2.5f, 0.2f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f);
    EXPECT_NEAR(hit.distance, 3.5f, 0.2f);
}

TEST_F(NavigationTest, ClearRayReportsNoHitTheTargetAndZeroNormal) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::Raycast({-6, 0, 5}, {6, 0, 5}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(hit.position, Vector3(6, 0, 5));
    EXPECT_EQ(hit.normal, Vector3(0));
}

TEST_F(NavigationTest, MeshReachesTheFieldEdge) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({9.95f, 0, 9.95f}, hit, 0.2f));
    EXPECT_NEAR(hit.position.x, 9.95f, 0.06f);
    EXPECT_NEAR(hit.position.z, 9.95f, 0.06f);
    // ... and no further.
    ASSERT_TRUE(NavMesh::SamplePosition({11, 0, 0}, hit, 2.0f));
    EXPECT_LE(hit.position.x, 10.01f);
}

TEST_F(NavigationTest, AgentReachesPointBehindObstacleAtItsSpeed) {
    SceneObject& o = Create("Agent");
    o.GetTransform().SetPosition({-6, 0, 0});
    auto& agent = o.AddComponent<NavAgent>();
    agent.SetSpeed(4);
    agent.SetAcceleration(100);
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    float length = 0;
    for (size_t i = 1; i < path.Corners().size(); ++i)
        length += Math::Distance(path.Corners()[i - 1], path.Corners()[i]);
    EXPECT_GT(length, 12.5f);  // it goes around

    float seconds = 0;
    while (Math::Distance(o.GetTransform().Position(), {6, 0, 0}) > 0.1f && seconds < 10) {
        Step();
        seconds += 1.0f / 60.0f;
    }
    EXPECT_LT(Math::Distance(o.GetTransform().Position(), {6, 0, 0}), 0.1f);
    // At its speed: the path length over the speed, give or take the slow-down at the end.
    EXPECT_GT(seconds, length / 4.0f - 0.1f);
    EXPECT_LT(seconds, length / 4.0f + 0.8f);
}

TEST_F(NavigationTest, DestinationOffTheMeshIsReportedOnTheMesh) {
    auto& agent = Add<NavAgent>("Agent");
    agent.GetTransform().SetPosition({-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({0, 0, 0.5f}));  // inside the obstacle
    const Vector3 d = agent.Destination();
    EXPECT_TRUE(std::abs(d.x) >= 2.4f || std::abs(d.z) >= 2.4f) << d.x << " " << d.z;
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(d, hit, 0.01f));
}

TEST_F(NavigationTest, SwitchedOffAgentStandsAndRejoinsWhereItStands) {
    SceneObject& o = Create("Agent");
    o.GetTransform().SetPosition({-6, 0, 5});
    auto& agent = o.AddComponent<NavAgent>();
    ASSERT_TRUE(agent.SetDestination({6, 0, 5}));
    StepSeconds(0.5f);
    const Vector3 stopped = o.GetTransform().Position();
    EXPECT_GT(stopped.x, -5.5f);
    // Walking along +x it turns from +z at its angular speed: 120 degrees a second for half a second.
    EXPECT_NEAR(Math::Angle(o.GetTransform().Forward(), Vector3(0, 0, 1)), 60.0f, 2.5f);
    EXPECT_NEAR(stopped.y, 0.0f, 0.01f);  // on the ground, not a cell above it

    agent.SetEnabled(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    log.Clear();
    EXPECT_FALSE(agent.SetDestination({6, 0, 5}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    StepSeconds(0.5f);
    EXPECT_EQ(o.GetTransform().Position(), stopped);

    o.GetTransform().SetPosition({-6, 0, -5});  // moved while off
    agent.SetEnabled(true);
    Step();
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_NEAR(Math::Distance(o.GetTransform().Position(), {-6, 0, -5}), 0.0f, 0.05f);
    ASSERT_TRUE(agent.SetDestination({-6, 0, -8}));
    StepSeconds(2.0f);
    EXPECT_NEAR(Math::Distance(o.GetTransform().Position(), {-6, 0, -8}), 0.0f, 0.1f);
    EXPECT_NEAR(agent.RemainingDistance(), 0.0f, 0.1f);
}

namespace {
// Sets its agent's destination every frame, as chasing code does.
class Chaser final : public Component {
public:
    Vector3 goal{0};

protected:
    void Frame() override { GetComponent<NavAgent>()->SetDestination(goal); }
};
}  // namespace

TEST_F(NavigationTest, DestinationSetEveryFrameStillGetsAroundTheObstacle) {
    SceneObject& o = Create("Agent");
    o.GetTransform().SetPosition({-8, 0, 0.5f});
    o.AddComponent<NavAgent>().SetSpeed(5);
    auto& chaser = o.AddComponent<Chaser>();
    chaser.goal = {8, 0, -0.5f};
    StepSeconds(6.0f);
    EXPECT_LT(Math::Distance(o.GetTransform().Position(), chaser.goal), 0.2f);
}

namespace {
// Writes its transform back where it already is every frame, as syncing code may.
class InPlaceWriter final : public Component {
protected:
    void LateFrame() override { GetTransform().SetPosition(GetTransform().Position()); }
};
}  // namespace

// The game's actors carry a kinematic body beside their agent: the body's pose written back to
// the transform is no warp, so the agent keeps its speed; a real move still warps it.
TEST_F(NavigationTest, TransformWrittenInPlaceIsNoWarpButAMoveIs) {
    const std::function<void(SceneObject&)> writers[] = {
        [](SceneObject& o) { o.AddComponent<RigidBody>().SetIsKinematic(true); },
        [](SceneObject& o) { o.AddComponent<InPlaceWriter>(); }};
    for (const auto& addWriter : writers) {
        SceneObject& o = Create("Agent");
        o.GetTransform().SetPosition({-8, 0, 6});
        auto& agent = o.AddComponent<NavAgent>();
        agent.SetSpeed(4);
        addWriter(o);
        ASSERT_TRUE(agent.SetDestination({8, 0, 6}));
        // 16 m at 4 m/s, starting and stopping at 8 m/s2: about 4.5 s.
        StepSeconds(4.8f);
        EXPECT_LT(Math::Distance(o.GetTransform().Position(), {8, 0, 6}), 0.2f);
        o.GetTransform().SetPosition({-8, 0, -6});
        Step();
        EXPECT_LT(Math::Distance(o.GetTransform().Position(), {-8, 0, -6}), 0.05f);
        Scene().Destroy(o);
        Step();
    }
}

// Nearest-polygon searches in a wide box look close first: the answer must be the one a single
// wide search gives, on the mesh, beside it, inside the obstacle, above it and off the field.
TEST_F(NavigationTest, WideNearestSearchAnswersAsOneWideQuery) {
    const Vector3 wide{50, 50, 50};
    dtQueryFilter filter;
    int checked = 0, widened = 0;
    for (float y : {-1.0f, 0.0f, 1.5f, 3.0f, 7.0f})
        for (float x = -14; x <= 14; x += 0.75f)
            for (float z = -14; z <= 14; z += 0.75f) {
                const Vector3 p{x, y, z};
                dtPolyRef expected = 0;
                float expectedAt[3] = {0, 0, 0};
                Nav().Query()->findNearestPoly(&p.x, &wide.x, &filter, &expected, expectedAt);
                Vector3 at{0};
                const unsigned int ref = Nav().NearestPoly(p, wide, NavMesh::AllAreas, &at);
                ASSERT_EQ(ref, expected) << x << ", " << y << ", " << z;
                ASSERT_EQ(at, Vector3(expectedAt[0], expectedAt[1], expectedAt[2]))
                    << x << ", " << y << ", " << z;
                ++checked;
                widened += std::abs(x) > 11 || std::abs(z) > 11 || y > 5;
            }
    EXPECT_GT(widened, 0);
    EXPECT_GT(checked, 5000);
}

namespace {
std::vector<unsigned char> MeshBytes(const NavMeshWorld& nav) {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(nav.DetourMesh())->getTile(0);
    return {tile->data, tile->data + tile->dataSize};
}
}  // namespace

// A surface baked again with the same content takes the earlier mesh, byte for byte; any edit to
// its geometry, obstacles or agent bakes anew.
TEST_F(NavigationTest, SameContentReusesItsBakeAndAnEditBakesAnew) {
    auto* surface = Scene().FindComponent<NavMeshSurface>();
    const std::vector<unsigned char> first = MeshBytes(Nav());
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(surface->LastBakeWasCached());
    EXPECT_EQ(MeshBytes(Nav()), first);

    SceneObject& rock = *Scene().Find("Rock");
    const std::function<void()> edits[] = {
        [&] {
            rock.GetTransform().SetPosition({3.25f, 1, 1.5f});
        },
        [&] {
            rock.GetComponent<NavMeshObstacle>()->SetSize({4, 2, 5.5f});
        },
        [&] {
            Scene().Find("Ground")->GetComponent<BoxCollider>()->SetSize({21, 1, 20});
        },
        [&] {
            Fields::Apply(*surface, {{"_agentRadius", 0.4f}});
        }};
    std::vector<std::vector<unsigned char>> seen{first};
    // A point the moved rock comes to cover: the same question asked again is answered from the
    // new mesh.
    const Vector3 probe{3.25f, 0, 1.5f};
    const Vector3 extents{2, 4, 2};
    dtQueryFilter filter;
    Nav().NearestPoly(probe, extents, NavMesh::AllAreas, nullptr);
    for (const auto& edit : edits) {
        edit();
        ASSERT_TRUE(surface->BuildNavMesh());
        EXPECT_FALSE(surface->LastBakeWasCached());
        dtPolyRef expected = 0;
        float expectedAt[3];
        Nav().Query()->findNearestPoly(&probe.x, &extents.x, &filter, &expected, expectedAt);
        Vector3 at{0};
        EXPECT_EQ(Nav().NearestPoly(probe, extents, NavMesh::AllAreas, &at), expected);
        EXPECT_EQ(at, Vector3(expectedAt[0], expectedAt[1], expectedAt[2]));
        const std::vector<unsigned char> bytes = MeshBytes(Nav());
        for (const auto& earlier : seen) EXPECT_NE(bytes, earlier);
        seen.push_back(bytes);
    }
}

// The navigation log holds the scene's questions and crowd orders as they were asked, in order,
// for a benchmark to put them to bare Detour; nothing is logged once it is taken off.
TEST_F(NavigationTest, QueryLogHoldsEveryQuestionAndOrderInTheirOrder) {
    SceneObject& o = Create("Agent");
    o.GetTransform().SetPosition({-6, 0, 0});
    auto& agent = o.AddComponent<NavAgent>();
    agent.SetSpeed(3);
    Step();
    std::vector<NavQuery> log;
    Nav().SetQueryLog(&log);
    NavMeshHit hit;
    NavMeshPath path;
    NavMesh::SamplePosition({0, 0, 7}, hit, 1.5f);
    NavMesh::Raycast({-6, 0, 0}, {6, 0, 0}, hit);
    NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path);
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    agent.SetSpeed(5);
    Step();  // the crowd takes the new pace
    agent.ResetPath();
    Nav().SetQueryLog(nullptr);
    NavMesh::SamplePosition({0, 0, 7}, hit, 1.5f);

    using Kind = NavQuery::Kind;
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].kind, Kind::Nearest);
    EXPECT_EQ(log[0].a, Vector3(0, 0, 7));
    EXPECT_EQ(log[0].extents, Vector3(1.5f));
    EXPECT_EQ(log[1].kind, Kind::Raycast);
    EXPECT_EQ(log[1].b, Vector3(6, 0, 0));
    EXPECT_EQ(log[2].kind, Kind::Path);
    EXPECT_EQ(log[3].kind, Kind::Destination);
    EXPECT_EQ(log[3].a, Vector3(6, 0, 0));
    EXPECT_GE(log[3].agent, 0);
    EXPECT_EQ(log[4].kind, Kind::Pace);
    EXPECT_EQ(log[4].a.x, 5);
    EXPECT_EQ(log[5].kind, Kind::Stop);
    for (int i = 4; i < 6; ++i) EXPECT_EQ(log[i].agent, log[3].agent);
}
