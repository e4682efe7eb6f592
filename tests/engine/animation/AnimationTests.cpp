/*
 * Tests the Animation component by letting clips write into the fields of a script. SetUp builds
 * one object holding a Banner and an Animation that knows the clip Fade; a test then calls Play,
 * advances the harness and reads the fields back. A step moves the clip on by 0.02 s before the
 * values are written, so ten steps into a 0.5 s clip show 0.2 / 0.5 = 0.4. Clips are handed over
 * as raw pointers and stay owned by the test, which must keep them alive while they play.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// A script whose fields the clips drive.
class Banner : public Behaviour
{
public:
    struct Inner
    {
        float glow = 0.0f;
        void VisitFields(FieldVisitor& visitor) { Field(visitor, "glow", glow); }
    };
    // Starts at -1, outside the 0 to 1 range of the curve that MakeClip makes, so a field no curve
    // has touched can be told from one written with 0.
    float amount = -1.0f;
    int count = 7;
    Vector3 offset = Vector3::zero();
    Inner inner;

    // Bindings address fields by the strings given here, and the nested visit makes glow reachable
    // as "inner.glow". Changing a string breaks the bindings that use it.
    void VisitFields(FieldVisitor& visitor) override
    {
        Behaviour::VisitFields(visitor);
        Field(visitor, "count", count);
        Field(visitor, "amount", amount);
        Field(visitor, "offset", offset);
        Field(visitor, "inner", inner);
    }
};

// Leaves path and type at their defaults, which the tests rely on to mean the Animation's own
// object and a float field. For a vector binding the curve passed here drives x, and the caller
// fills in the other axes.
AnimationCurveBinding Bind(const char* field, AnimationCurve curve, const char* component = "Banner")
{
    AnimationCurveBinding binding;
    binding.component = component;
    binding.field = field;
    binding.curve = std::move(curve);
    return binding;
}

class AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAnimationTypes(TypeRegistry::Global());
        object = GameObject::Create("Hud");
        banner = object->AddComponent<Banner>();
        fade = MakeClip("Fade", ClipWrapMode::Once);
        // The axes get different curves so that mixed-up components would show: at 0.2 s x is 0.4,
        // y is the constant 2 and z is -0.4.
        AnimationCurveBinding offset = Bind("offset", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
        offset.type = CurveValueType::Vector3;
        offset.curveY = AnimationCurve::Constant(0.0f, 0.5f, 2.0f);
        offset.curveZ = AnimationCurve::Linear(0.0f, 0.0f, 0.5f, -1.0f);
        fade->curves.push_back(offset);
        fade->curves.push_back(Bind("inner.glow", AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f)));
        animation = object->AddComponent<Animation>();
        // With automatic play off nothing runs until a test calls Play, so step counts start from
        // that call.
        animation->SetPlayAutomatically(false);
        animation->AddClip(fade.get());
    }

    // The single curve takes amount from 0 to 1 over 0.5 s, so amount reads as the fraction of the
    // clip played. OnAfterLoad has already run when a caller adds further curves; those added to
    // Fade also end at 0.5 s and so agree with the length the first test expects.
    std::unique_ptr<AnimationClip> MakeClip(const char* name, ClipWrapMode mode)
    {
        auto clip = std::make_unique<AnimationClip>();
        clip->SetName(name);
        clip->wrapMode = mode;
        clip->curves = {Bind("amount", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f))};
        clip->OnAfterLoad();
        return clip;
    }

    engine::testing::Harness h;
    GameObject* object = nullptr;
    Banner* banner = nullptr;
    Animation* animation = nullptr;
    std::unique_ptr<AnimationClip> fade;
};

TEST_F(AnimationTest, PlaysAClipByNameWritingFloatVectorAndNestedFields)
{
    EXPECT_EQ(animation->GetClip("Fade"), fade.get());
    EXPECT_FLOAT_EQ(animation->GetClip("Fade")->length, 0.5f); // from the last key
    EXPECT_EQ(animation->GetClip("Other"), nullptr);
    // An unknown name makes Play return false without logging anything: the log is still empty at
    // the end of the test.
    EXPECT_FALSE(animation->Play("Other"));
    EXPECT_FALSE(animation->isPlaying());

    ASSERT_TRUE(animation->Play("Fade"));
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_TRUE(animation->IsPlaying("Fade"));
    h.Steps(10);
    EXPECT_NEAR(banner->amount, 0.4f, 1e-5f);
    EXPECT_NEAR(banner->offset.x, 0.4f, 1e-5f);
    EXPECT_NEAR(banner->offset.y, 2.0f, 1e-5f);
    EXPECT_NEAR(banner->offset.z, -0.4f, 1e-5f);
    EXPECT_NEAR(banner->inner.glow, 0.6f, 1e-5f);
    EXPECT_EQ(banner->count, 7); // other fields stay as they are
    EXPECT_NEAR(animation->GetState("Fade")->normalizedTime(), 0.4f, 1e-5f);
    EXPECT_TRUE(h.log().entries().empty());
}

// One row of the wrap table: the value amount must have after `frames` steps, and whether the clip
// must still count as playing.
struct WrapCase
{
    const char* name;
    ClipWrapMode mode;
    int frames;
    float amount;
    bool playing;
};

class Wraps : public AnimationTest, public ::testing::WithParamInterface<WrapCase>
{
};

TEST_P(Wraps, DecideWhatHappensAtTheEnd)
{
    const WrapCase& c = GetParam();
    std::unique_ptr<AnimationClip> clip = MakeClip("Wrap", c.mode);
    animation->AddClip(clip.get());
    animation->Play("Wrap");
    h.Steps(c.frames);
    EXPECT_NEAR(banner->amount, c.amount, 1e-5f);
    EXPECT_EQ(animation->IsPlaying("Wrap"), c.playing);
}

// Thirty steps are 0.6 s, which is 0.1 s past the end. Loop carries on at 0.1 s and gives 0.1 /
// 0.5 = 0.2. Once and ClampForever both leave 1 and differ only in whether the clip still plays.
const WrapCase WRAPS[] = {
    {"OnceWritesTheLastValueAndStops", ClipWrapMode::Once, 30, 1.0f, false},
    {"LoopWraps", ClipWrapMode::Loop, 30, 0.2f, true},
    {"ClampForeverHolds", ClipWrapMode::ClampForever, 30, 1.0f, true},
};

INSTANTIATE_TEST_SUITE_P(Modes, Wraps, ::testing::ValuesIn(WRAPS),
                         [](const ::testing::TestParamInfo<WrapCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return std::string(info.param.name);
                         });

TEST_F(AnimationTest, PlayGoesOnRewindRestartsAndPlayStopsTheOthers)
{
    std::unique_ptr<AnimationClip> other = MakeClip("Other", ClipWrapMode::Loop);
    animation->AddClip(other.get());
    animation->Play("Fade");
    h.Steps(10);
    // Play on a clip that is already playing does not restart it: eleven steps in all are 0.22 s,
    // and 0.22 / 0.5 = 0.44.
    animation->Play("Fade");
    h.Step();
    EXPECT_NEAR(banner->amount, 0.44f, 1e-5f);
    // Rewind sets the time to 0 but leaves the clip playing, so the next step shows 0.02 / 0.5 =
    // 0.04.
    animation->Rewind("Fade");
    h.Step();
    EXPECT_NEAR(banner->amount, 0.04f, 1e-5f);

    // Starting another clip does not pause Fade: it is stopped and its time goes back to 0.
    animation->Play("Other");
    EXPECT_FALSE(animation->IsPlaying("Fade"));
    EXPECT_FLOAT_EQ(animation->GetState("Fade")->time, 0.0f);
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->GetClipCount(), 2);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipAtEachActivation)
{
    animation->SetClip(fade.get());
    animation->SetPlayAutomatically(true);
    // The object is already active, so it has to be switched off and on to produce an activation.
    object->SetActive(false);
    EXPECT_FALSE(animation->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("Fade"));
    h.Steps(5);
    EXPECT_NEAR(banner->amount, 0.2f, 1e-5f);
    animation->SetEnabled(false);
    h.Steps(5);
    EXPECT_NEAR(banner->amount, 0.2f, 1e-5f); // nothing written while disabled
    // Enabling the component counts as an activation too, so playback does not resume from the 0.1
    // s it had reached.
    animation->SetEnabled(true);
    h.Step();
    EXPECT_NEAR(banner->amount, 0.04f, 1e-5f); // from the start again
}

TEST_F(AnimationTest, BrokenBindingWarnsOnceAndTheRestPlays)
{
    // The working amount curve sits beside three bindings that fail in different ways: an unknown
    // field, an unknown component and an unknown child path. Reporting them on every frame would
    // give 30 warnings in ten steps; one each is expected, in the order of the curves.
    std::unique_ptr<AnimationClip> clip = MakeClip("Broken", ClipWrapMode::Loop);
    clip->curves.push_back(Bind("missing", AnimationCurve::Constant(0.0f, 1.0f, 1.0f)));
    clip->curves.push_back(Bind("amount", AnimationCurve::Constant(0.0f, 1.0f, 1.0f), "Gauge"));
    AnimationCurveBinding child = Bind("amount", AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    child.path = "Icon";
    clip->curves.push_back(child);
    animation->AddClip(clip.get());
    animation->Play("Broken");
    h.Steps(10);
    EXPECT_NEAR(banner->amount, 0.4f, 1e-5f);
    std::vector<std::string> warnings = h.log().messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "Animation on 'Hud': clip 'Broken': Banner has no float field \"missing\"");
    EXPECT_EQ(warnings[1], "Animation on 'Hud': clip 'Broken': no component Gauge on 'Hud'");
    EXPECT_EQ(warnings[2], "Animation on 'Hud': clip 'Broken': no object at path \"Icon\"");
}

TEST_F(AnimationTest, CurvesReachScriptsOnChildObjects)
{
    GameObject* icon = GameObject::Create("Icon");
    icon->transform()->SetParent(object->transform());
    Banner* iconBanner = icon->AddComponent<Banner>();
    std::unique_ptr<AnimationClip> clip = MakeClip("Child", ClipWrapMode::Once);
    // The path is looked up from the object that holds the Animation. Both objects carry a Banner,
    // so the parent's untouched -1 shows that the curve went to the child alone.
    clip->curves[0].path = "Icon";
    animation->AddClip(clip.get());
    animation->Play("Child");
    h.Steps(5);
    EXPECT_NEAR(iconBanner->amount, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(banner->amount, -1.0f);
}

TEST_F(AnimationTest, AVectorCurveMovesARectangleByItsAnchoredPosition)
{
    // A rectangle keeps its anchored position: a curve on its local position would be undone, one on
    // the anchored position (a Vector2 field, x and y of the binding) moves it.
    GameObject* label = GameObject::CreateWithRect("Label");
    label->transform()->SetParent(object->transform());
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName("Rise");
    AnimationCurveBinding rise =
        Bind("anchoredPosition", AnimationCurve::Constant(0.0f, 1.0f, 3.0f), "RectTransform");
    rise.path = "Label";
    rise.type = CurveValueType::Vector3;
    // Ten steps are 0.2 s, so y is 2 x 0.2 = 0.4 while x stays at the constant 3.
    rise.curveY = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    clip->curves = {rise};
    clip->OnAfterLoad();
    animation->AddClip(clip.get());
    animation->Play("Rise");
    h.Steps(10);
    auto* rect = dynamic_cast<RectTransform*>(label->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_NEAR(rect->anchoredPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rect->anchoredPosition().y, 0.4f, 1e-5f);
    EXPECT_NEAR(rect->localPosition().y, 0.4f, 1e-5f);
    EXPECT_TRUE(h.log().entries().empty());
}

} // namespace
} // namespace engine
