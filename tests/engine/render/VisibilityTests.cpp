/*
 * Checks when a renderer counts as seen by the main camera and which visibility callbacks its
 * object then gets. The fixture sets up a world with one camera and makes boxes that share a
 * single cube mesh. A test changes a position, a flag, a layer or a camera setting, runs a frame
 * and reads the log of a Watcher on the same object. Visibility is decided while a frame runs, so
 * a change shows only after a Step.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"

using engine::Vector3;
using rendertest::Watcher;

namespace {

// Records its late-frame hook next to the visibility callbacks, to show where they come in a frame.
class LateWatcher : public Watcher
{
public:
    void OnLateFrame() override { calls.push_back("late"); }
};

class VisibilityTest : public ::testing::Test
{
protected:
    engine::testing::Harness h;
    // Owned here; the boxes' filters get only the raw pointer. The corners at plus and minus 0.5
    // make a box at z 10 reach from 9.5 to 10.5.
    std::unique_ptr<engine::Mesh> cube = std::make_unique<engine::Mesh>();
    engine::Camera* camera = nullptr;

    void SetUp() override
    {
        rendertest::FillUnitCube(*cube);
        camera = rendertest::MakeMainCamera(); // fov 60, 16:9, looking along +z
    }
    // The watcher is disabled unless asked otherwise, so the tests also show that visibility
    // callbacks reach disabled scripts.
    engine::MeshRenderer* MakeBox(const Vector3& position, bool watcherEnabled = false)
    {
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->transform()->SetPosition(position);
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(cube.get());
        engine::MeshRenderer* renderer = object->AddComponent<engine::MeshRenderer>();
        object->AddComponent<Watcher>()->SetEnabled(watcherEnabled);
        return renderer;
    }
    static Watcher& WatcherOf(engine::Renderer* renderer) { return *renderer->GetComponent<Watcher>(); }
};

TEST_F(VisibilityTest, RenderersInsideTheMainCameraFrustumBecomeVisible)
{
    // The half height at 10 m is about 5.77 and the half width about 10.26. A box at y 7 has its
    // lower face at 6.5, outside even at its far side, while one at x -10.6 reaches in to -10.1
    // and counts as seen: part of the bounds is enough.
    struct Case
    {
        const char* label;
        Vector3 position;
        bool visible;
    };
    // At 10 m the view is 11.5 m high and 20.5 m wide.
    const Case cases[] = {
        {"in front", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"beyond the far plane", {0, 0, 1100}, false},
        {"far to the side", {100, 0, 10}, false},
        {"above the top", {0, 7, 10}, false},
        {"across the left edge", {-10.6f, 0, 10}, true},
        {"across the near plane", {0, 0, 0.2f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::MeshRenderer* box = MakeBox(c.position);
        h.Step();
        EXPECT_EQ(box->isVisible(), c.visible);
        EXPECT_EQ(WatcherOf(box).Count("visible"), c.visible ? 1 : 0) << "disabled scripts are told too";
        EXPECT_EQ(WatcherOf(box).Count("invisible"), 0);
        engine::DestroyImmediate(box->gameObject());
    }
}

TEST_F(VisibilityTest, CallbacksFollowMovesEnablingLayersAndCullDistances)
{
    engine::MeshRenderer* box = MakeBox(Vector3(0, 0, 10));
    Watcher& watcher = WatcherOf(box);
    h.Step();
    h.Step();
    EXPECT_EQ(watcher.calls, std::vector<std::string>{"visible"}) << "told once per change";

    // Compares the last entry and then empties the log, so a step that raises nothing finds it
    // empty and fails instead of matching an older entry. The ASSERT leaves only the lambda, but
    // it keeps back() off an empty vector.
    auto expectChange = [&](const char* step, const char* expected) {
        SCOPED_TRACE(step);
        h.Step();
        ASSERT_FALSE(watcher.calls.empty());
        EXPECT_EQ(watcher.calls.back(), expected);
        watcher.calls.clear();
    };
    watcher.calls.clear();
    box->transform()->SetPosition(Vector3(0, 0, -10));
    expectChange("moved behind", "invisible");
    box->transform()->SetPosition(Vector3(0, 0, 10));
    expectChange("moved back", "visible");
    box->SetEnabled(false);
    expectChange("renderer disabled", "invisible");
    box->SetEnabled(true);
    expectChange("renderer enabled", "visible");
    box->gameObject()->SetActive(false);
    expectChange("object deactivated", "invisible");
    box->gameObject()->SetActive(true);
    expectChange("object activated", "visible");
    box->gameObject()->SetLayer(10);
    camera->SetCullingMask(~(1 << 10));
    expectChange("layer not drawn", "invisible");
    camera->SetCullingMask(-1);
    expectChange("layer drawn", "visible");
    // Indexed by layer number. The box stands about 10 m away, so a distance of 5 on its layer
    // hides it and 20 lets it be seen again.
    std::array<float, 32> distances{};
    distances[10] = 5.0f;
    camera->SetLayerCullDistances(distances);
    expectChange("beyond the layer's cull distance", "invisible");
    distances[10] = 20.0f;
    camera->SetLayerCullDistances(distances);
    expectChange("within the layer's cull distance", "visible");
    // The main camera is found by its tag: without the tag the box is no longer visible, though
    // the camera component is still there.
    camera->gameObject()->SetTag("Untagged");
    expectChange("no main camera", "invisible");
}

TEST_F(VisibilityTest, APooledRendererIsToldWhatChangedOverItsInactiveTimes)
{
    // Made out of view and put away at once, as a pool does; brought out in view, later put away and
    // out again within one frame.
    engine::MeshRenderer* box = MakeBox(Vector3(0, 0, -10));
    Watcher& watcher = WatcherOf(box);
    box->gameObject()->SetActive(false);
    h.Step();
    box->transform()->SetPosition(Vector3(0, 0, 10));
    h.Step();
    EXPECT_TRUE(watcher.calls.empty()) << "nothing is told while put away";
    box->gameObject()->SetActive(true);
    h.Step();
    EXPECT_EQ(watcher.calls, std::vector<std::string>{"visible"});
    // Off and on with no frame between: the decision in the next Step finds the box active and in
    // view as before, so neither callback is raised.
    box->gameObject()->SetActive(false);
    box->gameObject()->SetActive(true);
    h.Step();
    EXPECT_EQ(watcher.calls, std::vector<std::string>{"visible"}) << "drawn at every layout";
    // This time a frame runs while the box is away. The log gains one "invisible" in all, although
    // the box is first deactivated and then brought back behind the camera.
    box->gameObject()->SetActive(false);
    h.Step();
    box->transform()->SetPosition(Vector3(0, 0, -10));
    box->gameObject()->SetActive(true);
    h.Step();
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"visible", "invisible"}));
    box->transform()->SetPosition(Vector3(0, 0, 10));
    h.Step();
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"visible", "invisible", "visible"}));
}

TEST_F(VisibilityTest, VisibilityIsDecidedAfterTheLateFrameHooks)
{
    engine::GameObject* object = MakeBox(Vector3(0, 0, 10))->gameObject();
    LateWatcher* watcher = object->AddComponent<LateWatcher>();
    h.Step();
    EXPECT_EQ(watcher->calls, (std::vector<std::string>{"late", "visible"}));
}

TEST_F(VisibilityTest, AHookMayDestroyTheObjectsBeingTold)
{
    class Destroyer : public engine::Behaviour
    {
    public:
        engine::GameObject* victim = nullptr;
        void OnBecameVisible() override { engine::DestroyImmediate(victim); }
    };
    engine::MeshRenderer* first = MakeBox(Vector3(0, 0, 10));
    engine::MeshRenderer* second = MakeBox(Vector3(1, 0, 10));
    // Both boxes come into view in the same frame, so the second may be destroyed while its own
    // callback is still due.
    first->gameObject()->AddComponent<Destroyer>()->victim = second->gameObject();
    engine::Ref<engine::GameObject> survivor = first->gameObject();
    h.Step();
    h.Step();
    EXPECT_TRUE(survivor);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(VisibilityTest, SkinnedMeshBoundsFollowTheRootBone)
{
    engine::GameObject* model = engine::GameObject::Create("Zombie");
    engine::GameObject* hips = engine::GameObject::Create("Hips");
    hips->transform()->SetParent(model->transform());
    auto* skin = model->AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetSharedMesh(cube.get());
    skin->SetRootBone(hips->transform());
    skin->SetUpdateWhenOffscreen(true);
    EXPECT_TRUE(skin->updateWhenOffscreen());
    model->AddComponent<Watcher>();

    hips->transform()->SetPosition(Vector3(0, 0, 10));
    EXPECT_EQ(skin->bounds().center, Vector3(0, 0, 10));
    h.Step();
    EXPECT_TRUE(skin->isVisible());
    hips->transform()->SetPosition(Vector3(0, 0, -10));
    // Local bounds are taken relative to the bone: -10 plus 20 puts the centre at z 10 again. Both
    // changes come between frames, so the renderer never leaves the view and no "invisible" is
    // raised.
    skin->SetLocalBounds(engine::Bounds(Vector3(0, 0, 20), Vector3(1, 1, 1)));
    EXPECT_EQ(skin->bounds().center, Vector3(0, 0, 10));
    h.Step();
    EXPECT_TRUE(skin->isVisible());
    EXPECT_EQ(model->GetComponent<Watcher>()->Count("invisible"), 0);
}

} // namespace
