/*
 * Runs small UI components on real engine objects and checks what they leave behind after a given
 * number of frames. Objects come either from AddComponent calls or from JSON text that Make parses
 * and instantiates, where an id on one item and a ref on another tie the two together. A test then
 * sets its inputs, advances the scene through the harness and reads the result from the engine
 * component that the widget drives. A plain step is 0.02 s, so 50 steps make one second. Two tests
 * set the time scale to zero to tell real time from game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameBoot.h"
#include "game/ui/widgets/AnimatorWidgets.h"
#include "game/ui/widgets/CanvasFadeController.h"
#include "game/ui/widgets/ImageWidgets.h"
#include "game/ui/widgets/RadarIcon.h"
#include "game/ui/widgets/TransformAnimation.h"

namespace {

class Widgets : public ::testing::Test
{
protected:
    // Runs before each test body, so the game's type names are registered by the time a
    // description mentions one.
    void SetUp() override { Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global()); }

    // Builds a copy of the template described by the JSON text, as a scene would hold it.
    engine::GameObject* Make(const std::string& description)
    {
        // The template is kept in the fixture until the test ends, and behind a pointer, so a
        // second Make can grow the vector without moving an earlier template.
        m_templates.push_back(std::make_unique<engine::Template>(
            engine::Template::ParseDescription(description, "widget test")));
        return engine::Instantiate(*m_templates.back());
    }
    // Takes a path as well as a plain name, as in "Frame/light bulb". The result of Find is used
    // unchecked, so the child must exist.
    static engine::GameObject* Child(engine::GameObject& parent, const char* name)
    {
        return parent.transform()->Find(name)->gameObject();
    }

    engine::testing::Harness h;

private:
    std::vector<std::unique_ptr<engine::Template>> m_templates;
};

// ---- CanvasFadeController ------------------------------------------------------------------------

TEST_F(Widgets, AFadeFromZeroAtSpeedFiveReachesItsTargetAfterAFifthOfASecondAndCompletesOnce)
{
    engine::GameObject* object = engine::GameObject::CreateWithRect("Fade");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* fade = object->AddComponent<Vexmoor::CanvasFadeController>();
    fade->SetTarget(group);
    // SetAlpha gives the target, while the argument of Play gives the start. From 0 to 1 at speed
    // 5 takes 1 / 5 = 0.2 s, which is ten frames; the check after five frames sees it on its way.
    fade->SetAlpha(1.0f);
    int completed = 0;
    fade->OnComplete.Add([&] { ++completed; });
    fade->Play(0.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    h.Steps(5);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    h.Steps(5);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-5f) << "0.2 s at speed 5";
    // The extra frames leave room for completion to be reported after the target is reached. The
    // five that follow show that it is not reported again.
    h.Steps(3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(fade->enabled()) << "it stops at the target";
    h.Steps(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(Widgets, AFadeFromANegativeStartKeepsTheCurrentAlphaAndRealTimeRunsAtTimeScaleZero)
{
    engine::GameObject* object = engine::GameObject::CreateWithRect("Fade");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* fade = object->AddComponent<Vexmoor::CanvasFadeController>();
    fade->SetTarget(group);
    fade->SetAlpha(0.0f);
    fade->SetMode(Vexmoor::CanvasFadeController::TimeMode::Unscale);
    // Set after the fade's own target of 0, so 0.6 can come only from the group. A negative start
    // leaves it there and the fade runs down from 0.6.
    group->SetAlpha(0.6f);
    fade->Play(-1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.6f);
    engine::Time::SetTimeScale(0.0f);
    h.Step();
    EXPECT_LT(group->alpha(), 0.6f) << "an unscaled fade moves while the game stands still";
    fade->Pause();
    const float paused = group->alpha();
    h.Steps(3);
    EXPECT_FLOAT_EQ(group->alpha(), paused);
    // Stop does not freeze the fade where it is, as Pause does: it jumps to the target alpha, here
    // 0, even from the paused state.
    fade->Stop();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

// ---- RadarIcon ------------------------------------------------------------------------------------

TEST_F(Widgets, ARadarIconGivenASpriteTakesItsSizeAndTurnsWhiteAndNoneKeepsBoth)
{
    engine::GameObject* object = engine::GameObject::CreateWithRect("Icon");
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(engine::Color(1, 0, 0, 0.2f));
    auto* icon = object->AddComponent<Vexmoor::RadarIcon>();
    engine::Sprite zombie(engine::Rect(0, 0, 24, 16), engine::Vector2(64, 64));
    // Clearing an icon that has no sprite yet must be harmless, and must not stop the next call
    // from taking effect.
    icon->SetSprite(nullptr);
    icon->SetSprite(&zombie);
    EXPECT_EQ(image->sprite(), &zombie);
    EXPECT_EQ(object->GetComponent<engine::RectTransform>()->rect().width, 24.0f);
    EXPECT_EQ(image->color(), engine::Color::white());
    // Blue stands apart from the white that a sprite brings, so a call with null that also
    // whitened the image would show up below.
    image->SetColor(engine::Color(0, 0, 1, 1));
    icon->SetSprite(nullptr);
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(image->color(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(object->GetComponent<engine::RectTransform>()->rect().width, 24.0f);
}

// ---- images and layout ----------------------------------------------------------------------------

TEST_F(Widgets, TheGridsCellsShareTheReferenceRectangleAndHalfOfItWithACentrePivot)
{
    for (bool centred : {false, true}) {
        SCOPED_TRACE(centred ? "centred" : "not centred");
        // The reference points at id 2, a child that appears later in the text than the component
        // using it. With 2 rows and 4 columns, 800 x 300 gives cells of 800 / 4 = 200 by 300 / 2 =
        // 150, or 100 by 75 when centred.
        engine::GameObject* grid =
            Make(std::string(R"({"name": "Grid", "rect": true, "components": [
            {"type": "GridLayoutGroup"},
            {"type": "GridLayoutGroupDinamycSize", "fields": {"row": 2, "columns": 4, "m_centerPivot": )") +
                 (centred ? "true" : "false") + R"(, "m_transformReference": {"ref": 2}}}],
            "children": [{"id": 2, "name": "Reference", "rect": true, "transform": {"sizeDelta": [800, 300]}}]})");
        // Read before a frame has run, so the size must already be worked out during
        // instantiation.
        const engine::Vector2 cell = grid->GetComponent<engine::GridLayoutGroup>()->cellSize();
        const float f = centred ? 0.5f : 1.0f;
        EXPECT_FLOAT_EQ(cell.x, 200.0f * f);
        EXPECT_FLOAT_EQ(cell.y, 150.0f * f);
        // Resizing the reference shows that the cell size is not fixed at the start: 400 / 4 =
        // 100, or 50 when centred.
        Child(*grid, "Reference")
            ->GetComponent<engine::RectTransform>()
            ->SetSizeDelta(engine::Vector2(400, 100));
        h.Step();
        EXPECT_FLOAT_EQ(grid->GetComponent<engine::GridLayoutGroup>()->cellSize().x, 100.0f * f)
            << "each frame";
    }
}

TEST_F(Widgets, AnImageTakesTheNativeSizeOfEachNewOverrideSprite)
{
    engine::GameObject* object = Make(R"({"name": "Shown", "id": 1, "rect": true, "components": [
        {"type": "Image", "id": 2}, {"type": "AutoSetNativeSizeImage", "fields": {"m_target": {"ref": 2}}}]})");
    auto* image = object->GetComponent<engine::Image>();
    const auto width = [&] { return object->GetComponent<engine::RectTransform>()->rect().width; };
    engine::Sprite small(engine::Rect(0, 0, 32, 32), engine::Vector2(256, 256));
    engine::Sprite wide(engine::Rect(0, 0, 200, 40), engine::Vector2(256, 256));
    image->SetOverrideSprite(&small);
    h.Step();
    EXPECT_FLOAT_EQ(width(), 32.0f);
    // A size of 5 that the sprite would not give works as a marker. If the widget applied the
    // native size on each frame, the width would be back at 32 after the next step.
    object->GetComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(5, 5));
    h.Step();
    EXPECT_FLOAT_EQ(width(), 5.0f) << "the same sprite is left as it is";
    image->SetOverrideSprite(&wide);
    h.Step();
    EXPECT_FLOAT_EQ(width(), 200.0f);
}

TEST_F(Widgets, TheVersionLabelShowsTheApplicationsVersion)
{
    engine::GameObject* object = Make(R"({"name": "Version", "rect": true, "components": [
        {"type": "Text", "id": 2}, {"type": "VersionNumberRenderer", "fields": {"m_target": {"ref": 2}}}]})");
    // The label is filled in by the component, which puts "v " in front of the version number; the
    // text component itself starts without a text field.
    h.Step();
    EXPECT_EQ(object->GetComponent<engine::Text>()->text(), "v 0.1.0");
}

TEST_F(Widgets, AnImagesAlphaPulsesBetweenItsBoundsWithTheGameClock)
{
    engine::GameObject* object = Make(R"({"name": "Pulse", "rect": true, "components": [
        {"type": "Image"}, {"type": "BasicImageAlphaAnimation", "fields": {"m_speed": 2, "m_alpha": {"m_min": 0.2, "m_max": 0.6}}}]})");
    for (int frame = 0; frame < 20; ++frame) {
        h.Step();
        // The alpha follows from the clock alone, as min + (max - min) * |sin(speed * time)|, so
        // no error builds up from frame to frame. At 0.02 s it is 0.2 + 0.4 * sin(0.04), about
        // 0.216. The absolute value keeps it from dropping below the lower bound.
        const float expected = 0.2f + 0.4f * std::fabs(std::sin(2.0f * engine::Time::time()));
        EXPECT_NEAR(object->GetComponent<engine::Image>()->color().a, expected, 1e-5f) << "frame " << frame;
    }
}

// ---- transforms, lines and animators --------------------------------------------------------------

TEST_F(Widgets, ARotationTurnsOnlyItsAxesAndFollowsItsRenderersVisibility)
{
    engine::GameObject* object = Make(R"({"name": "Spinner", "components": [
        {"type": "BasicAnimationRotation", "fields": {"m_speed": 90, "m_x": false, "m_y": true, "m_z": false}}]})");
    auto* spinner = object->GetComponent<Vexmoor::BasicAnimationRotation>();
    // 50 frames of 0.02 s at 90 degrees a second make 90 degrees; the tolerance allows for
    // rounding over the many small turns.
    h.Steps(50);
    const engine::Vector3 euler = object->transform()->localRotation().eulerAngles();
    EXPECT_NEAR(euler.y, 90.0f, 0.1f) << "90 degrees a second for a second";
    EXPECT_NEAR(euler.x, 0.0f, 0.1f);
    // The object has no renderer, so the test makes the visibility calls itself. Being out of
    // sight switches the component off, which stops the turning until it is seen again.
    spinner->OnBecameInvisible();
    EXPECT_FALSE(spinner->enabled());
    spinner->OnBecameVisible();
    EXPECT_TRUE(spinner->enabled());
}

TEST_F(Widgets, ALineFollowsItsEndPositionAndAnAnimatorTakesItsSpeed)
{
    engine::GameObject* object = Make(R"({"name": "Beam", "components": [
        {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 0, 0]]}}, {"type": "AnimationLineRenderer"},
        {"type": "Animator", "id": 3},
        {"type": "AnimatorSpeedSetter", "fields": {"m_animator": {"ref": 3}, "m_speed": 0.5}}]})");
    // The end position is a plain field, so writing it changes nothing by itself; the component
    // carries it into the line's second point during the step.
    object->GetComponent<Vexmoor::AnimationLineRenderer>()->endPosition = engine::Vector3(0, 2, 5);
    h.Step();
    const auto* line = object->GetComponent<engine::LineRenderer>();
    // Stops the test here if the count is off, since index 1 is read next.
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), engine::Vector3(0, 2, 5));
    EXPECT_FLOAT_EQ(object->GetComponent<engine::Animator>()->speed(), 0.5f);
}

TEST_F(Widgets, EnteringAStateSwitchesTheDirectChildrenWhoseNamesContainItsNamesInAnyCase)
{
    engine::GameObject* object = Make(R"({"name": "Door", "children": [
        {"name": "LIGHT left"}, {"name": "Right Light"}, {"name": "Frame", "children": [{"name": "light bulb"}]}]})");
    Vexmoor::AnimatorStateSetActiveObject behaviour;
    // Matching is by part of the name and ignores case, so "light" finds both "LIGHT left" and
    // "Right Light" but not "Frame".
    behaviour.m_objectNames = {"light"};
    behaviour.m_isActive = false;
    auto* animator = object->AddComponent<engine::Animator>();
    // The behaviour is called directly, without a controller, so the animator passed in is its one
    // link to the door and its children.
    behaviour.OnStateEnter(*animator, engine::AnimatorStateInfo{}, 0);
    EXPECT_FALSE(Child(*object, "LIGHT left")->activeSelf());
    EXPECT_FALSE(Child(*object, "Right Light")->activeSelf());
    EXPECT_TRUE(Child(*object, "Frame")->activeSelf());
    EXPECT_TRUE(Child(*object, "Frame/light bulb")->activeSelf()) << "grandchildren are not touched";
    // The same behaviour now switches them on again, which works only if the search also finds
    // children that are inactive.
    behaviour.m_isActive = true;
    behaviour.OnStateEnter(*animator, engine::AnimatorStateInfo{}, 0);
    EXPECT_TRUE(Child(*object, "Right Light")->activeSelf());
}

// A pose of a transform animation in the tests: the local position.
struct Pose : public Vexmoor::ITranformAnimationData
{
    engine::Vector3 position;
    // This default is the 0.5 that Show returns in the test below.
    float duration = 0.5f;
    float GetDurtaion() const override { return duration; }
    void VisitFields(engine::FieldVisitor& visitor)
    {
        engine::Field(visitor, "position", position);
        engine::Field(visitor, "duration", duration);
    }
};

// Supplies only the step that moves the target; the timing, the two poses and the pause state are
// reached through the base class.
class Slide final : public Vexmoor::TransformAnimation<Pose>
{
protected:
    void ApplyData(const Pose& data, float t) override
    {
        // The starting point is read from the target on each call and not remembered, so a call
        // builds on where the previous one left the object.
        Target()->SetLocalPosition(Toward(Target()->localPosition(), data.position, t));
    }
};

TEST_F(Widgets, ATransformAnimationStartsFromTheOtherPoseReachesItsOwnAndRunsInRealTimeUnlessScaled)
{
    engine::GameObject* object = engine::GameObject::Create("Slot");
    auto* slide = object->AddComponent<Slide>();
    slide->SetTarget(object->transform());
    slide->show().position = engine::Vector3(0, 0, 0);
    slide->hide().position = engine::Vector3(-10, 0, 0);
    // Show returns the duration of the pose and puts the target on the opposite pose at once,
    // before a frame has run.
    EXPECT_FLOAT_EQ(slide->Show(), 0.5f);
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3(-10, 0, 0)) << "from the hidden pose";
    engine::Time::SetTimeScale(0.0f);
    // Ten frames are 0.2 s of the 0.5 s, so the slot is still between the poses. Twenty more make
    // 0.6 s, which is past the end, and the animation then pauses itself.
    h.Steps(10);
    const float halfway = object->transform()->localPosition().x;
    EXPECT_GT(halfway, -10.0f) << "real time, at time scale 0";
    EXPECT_LT(halfway, 0.0f);
    h.Steps(20);
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(slide->isPaused());

    // The time scale is still 0. Thirty frames would be 0.6 s of real time, enough to finish, so a
    // target that has not moved proves that the animation now listens to game time.
    slide->scaleTime = true;
    slide->Hide();
    h.Steps(30);
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3(0, 0, 0)) << "game time stands still";
    slide->GoToShow();
    EXPECT_TRUE(slide->isPaused());
    // Both GoTo calls place the target at once, without a frame. The one to the shown pose leaves
    // the animation paused, while this one leaves it running.
    slide->GoToHide();
    EXPECT_EQ(object->transform()->localPosition(), engine::Vector3(-10, 0, 0));
    EXPECT_FALSE(slide->isPaused()) << "the pose started before runs on";
}

} // namespace
