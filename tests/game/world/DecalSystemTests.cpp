// The decal system: authored decals laid on the surfaces their rays find, their objects made once and
// re-placed every frame; a ray that finds nothing hides its decal.

#include <cmath>
#include <string>

#include "engine/scene/Instantiate.h"
#include "game/world/DecalSystem.h"
#include "tests/game/world/JobWorldTestSupport.h"

namespace {

using namespace worldtest;
using Vexmoor::Decals::DecalRenderer;
using Vexmoor::Decals::DecalSettings;
using Vexmoor::Decals::DecalSystem;

constexpr const char* DECAL = R"({"name": "Decal", "components": [
    {"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "DecalRenderer"}]})";

// Supplies a decal system with its template and short-hand rays, so that a test only fills in
// Decals() and steps the harness.
class DecalSystemTest : public JobWorldTest
{
protected:
    DecalSystem* MakeSystem()
    {
        // The system receives a plain pointer, so the fixture keeps the template alive. Call this
        // once per test: a second call replaces the template that the first system still points
        // to.
        m_decal = std::make_unique<engine::Template>(engine::Template::ParseDescription(DECAL, "decal"));
        auto* system = engine::GameObject::Create("Decals")->AddComponent<DecalSystem>();
        system->SetDecalTemplate(m_decal.get());
        return system;
    }

    static DecalSettings Ray(const Vector3& from, const Vector3& direction)
    {
        DecalSettings decal;
        decal.position = from;
        decal.direction = direction;
        decal.distance = 10.0f;
        // The tests put their boxes on the DEFAULT layer to match this mask. A box on another
        // layer would not be found.
        decal.mask = Vexmoor::LayersAndTags::Mask::DEFAULT;
        return decal;
    }

    // False as soon as one component is NaN or infinite, which an equality check would not show
    // clearly.
    static bool IsFinite(const Quaternion& q)
    {
        return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    }

private:
    std::unique_ptr<engine::Template> m_decal;
};

TEST_F(DecalSystemTest, DecalsLieOnTheirSurfacesAndAreReplacedEveryFrameWithASteadyObjectCount)
{
    // The floor is 1 thick around y = -0.5, so its top lies at y = 0.
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, Vexmoor::LayersAndTags::Layers::DEFAULT);
    engine::BoxCollider* wall = Box("Wall", {0, 2, 5}, {10, 4, 1}, Vexmoor::LayersAndTags::Layers::DEFAULT);
    DecalSystem* system = MakeSystem();
    // One ray falls straight down, one runs level into the wall, and one is slanted with a
    // direction that is not of unit length. From a height of 2 the slanted one meets the floor at
    // z = 0.4.
    system->Decals() = {Ray({3, 2, 0}, Vector3::down()), Ray({0, 1, 0}, Vector3::forward()),
                        Ray({-3, 2, 0}, {0, -1, 0.2f})};
    h.Step(); // rays cast, placements in flight
    ASSERT_EQ(system->DecalObjects().size(), 3u);
    EXPECT_FALSE(system->DecalObjects()[0]->IsVisible()) << "hidden until its ray found its surface";
    h.Step();

    const auto& decals = system->DecalObjects();
    EXPECT_TRUE(Near(decals[0]->GetTransform()->position(), {3, 0.05f, 0}));
    EXPECT_TRUE(Near(decals[0]->GetTransform()->rotation() * Vector3::forward(), Vector3::up()));
    // The wall's near face is at 5 - 0.5 = 4.5, and the decal floats 0.05 in front of it, at 4.45.
    EXPECT_TRUE(Near(decals[1]->GetTransform()->position(), {0, 1, 4.45f}));
    EXPECT_TRUE(Near(decals[1]->GetTransform()->rotation() * Vector3::forward(), Vector3::back()));
    EXPECT_TRUE(Near(decals[1]->GetTransform()->rotation() * Vector3::right(), {1, 0, 0}));
    for (const auto& decal : decals)
        EXPECT_TRUE(decal->IsVisible());

    // Many frames later the same objects are still all there is, following their surfaces.
    wall->transform()->SetPosition({0, 2, 7});
    const std::size_t objects = engine::FindObjectsOfType<DecalRenderer>(true).size();
    EXPECT_EQ(objects, 3u);
    h.Steps(300);
    EXPECT_EQ(engine::FindObjectsOfType<DecalRenderer>(true).size(), objects);
    EXPECT_EQ(system->DecalObjects()[1].get(), decals[1].get());
    // The wall moved by 2 and the decal followed: 7 - 0.5 - 0.05 = 6.45, still within the ray's
    // reach of 10.
    EXPECT_TRUE(Near(decals[1]->GetTransform()->position(), {0, 1, 6.45f}));
}

TEST_F(DecalSystemTest, ADecalWhoseRayFindsNothingIsHiddenAndShowsAgainOnceItDoes)
{
    DecalSystem* system = MakeSystem();
    system->Decals() = {Ray({0, 1, 0}, Vector3::forward())};
    h.Steps(3);
    DecalRenderer* decal = system->DecalObjects().at(0).get();
    EXPECT_FALSE(decal->IsVisible());
    // A miss offers no surface normal to turn the decal along, and the rotation must stay finite
    // all the same.
    EXPECT_TRUE(IsFinite(decal->GetTransform()->rotation()));
    EXPECT_TRUE(Near(decal->GetTransform()->position(), DecalSystem::PARKED_POSITION));

    // The wall appears in the path of the unchanged ray. Within two frames, one to cast and one to
    // place, the same decal object has to leave its parked position.
    Box("Wall", {0, 1, 5}, {10, 4, 1}, Vexmoor::LayersAndTags::Layers::DEFAULT);
    h.Steps(2);
    EXPECT_TRUE(decal->IsVisible());
    EXPECT_TRUE(Near(decal->GetTransform()->position(), {0, 1, 4.45f}));
}

TEST_F(DecalSystemTest, WithoutEntriesNothingIsMade)
{
    // The system has its template but an empty Decals() list, so the template alone must not lead
    // to an object.
    MakeSystem();
    h.Steps(5);
    EXPECT_TRUE(engine::FindObjectsOfType<DecalRenderer>(true).empty());
}

} // namespace
