/*
 * Builds each shared widget in code on the fixture's canvas, feeds it values or finger input, and
 * steps the harness `h` until the result can be read from meshes, fill amounts, colours, labels or
 * counters. Setters take effect in different ways: some change the widget at once, others leave
 * work for the next frame, so the place of each `Step` is part of what is tested. Time-based
 * expectations rest on the harness frame of 0.02 s. Listeners and probes count events in the
 * fixture or the test body, and those counters are reset wherever an earlier event would blur the
 * next check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../UITestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/core/AtlasFont.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/ui/widgets/AnimatedBar.h"
#include "game/ui/widgets/AtlasText.h"
#include "game/ui/widgets/ButtonFeedback.h"
#include "game/ui/widgets/PlayerDisplays.h"
#include "game/ui/widgets/UIButton.h"
#include "game/ui/widgets/UIImageAlphaAnimation.h"

namespace {

using uitest::UITest;
using Vexmoor::AnimatedBar;
using Vexmoor::AtlasText;

// A sprite font of 20 x 30 pixel digits cut from a 200 x 30 texture ("0" at x 0, "1" at x 20, ...).
struct DigitFont
{
    // The font keeps pointers to the texture and the sprites, so they are declared before it:
    // members are destroyed in reverse order, and the font goes first.
    engine::Texture texture;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    Vexmoor::AtlasFont font;

    explicit DigitFont(const std::string& characters = "0123456789")
    {
        std::vector<Vexmoor::AtlasFont::FontData> data;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // A character's position in the string decides its cell, so "2" at index 2 is cut at x
            // 40. The 200 pixel width holds ten cells; an eleventh character would lie outside the
            // texture.
            sprites.push_back(std::make_unique<engine::Sprite>(
                engine::Rect(20.0f * static_cast<float>(i), 0.0f, 20.0f, 30.0f),
                engine::Vector2(200.0f, 30.0f)));
            data.push_back({sprites.back().get(), static_cast<char16_t>(characters[i])});
        }
        font.SetTexture(&texture);
        font.SetFontData(std::move(data));
        // The font is filled in code rather than loaded, so the hook that follows deserialization
        // is called by hand, once the data is in place.
        font.OnAfterDeserialize();
    }
};

class AtlasTextTest : public UITest
{
protected:
    AtlasText& Make(Vexmoor::AtlasFont* font)
    {
        AtlasText* text = MakeRect(*canvas, "Counter", 500, 500, 100, 40)->AddComponent<AtlasText>();
        text->SetFont(font);
        return *text;
    }
    // The x range and y range of quad q.
    static std::array<float, 4> Bounds(const AtlasText& text, int q)
    {
        // Four vertices make a quad. Vertex 0 is the lower left corner, vertex 1 differs from it
        // in y and vertex 2 in x, which gives the order left, right, bottom, top.
        return {text.vertex(q * 4).position.x, text.vertex(q * 4 + 2).position.x,
                text.vertex(q * 4).position.y, text.vertex(q * 4 + 1).position.y};
    }
};

TEST_F(AtlasTextTest, DrawsOneQuadPerCharacterCentredOnThePivot)
{
    DigitFont digits;
    AtlasText& text = Make(&digits.font);
    text.SetText("12");
    h.Step();
    ASSERT_EQ(text.quadCount(), 2);
    EXPECT_EQ(Bounds(text, 0), (std::array<float, 4>{-20.0f, 0.0f, -15.0f, 15.0f}));
    EXPECT_EQ(Bounds(text, 1), (std::array<float, 4>{0.0f, 20.0f, -15.0f, 15.0f}));
    // The "2" sprite's outer texture rectangle: x 40..60 of 200, the full height.
    EXPECT_FLOAT_EQ(text.vertex(4).uv0.x, 0.2f);
    EXPECT_FLOAT_EQ(text.vertex(6).uv0.x, 0.3f);
    EXPECT_FLOAT_EQ(text.vertex(6).uv0.y, 1.0f);
    EXPECT_EQ(text.mainTexture(), &digits.texture);
}

TEST_F(AtlasTextTest, ACharacterTheFontLacksIsSkipped)
{
    DigitFont digits("0123456789");
    AtlasText& text = Make(&digits.font);
    // The clock's separator is not in this font: the digits close up as if it were not there.
    text.SetText("1:2");
    h.Step();
    ASSERT_EQ(text.quadCount(), 2);
    EXPECT_EQ(Bounds(text, 0), (std::array<float, 4>{-20.0f, 0.0f, -15.0f, 15.0f}));
    EXPECT_EQ(Bounds(text, 1), (std::array<float, 4>{0.0f, 20.0f, -15.0f, 15.0f}));
    // With no drawable character at all the mesh is emptied, not left at the two quads of the text
    // before.
    text.SetText("::");
    h.Step();
    EXPECT_EQ(text.quadCount(), 0);
}

TEST_F(AtlasTextTest, BlankTextClearsTheMeshAndTheSameTextRebuildsIt)
{
    DigitFont digits;
    AtlasText& text = Make(&digits.font);
    text.SetText("123");
    h.Step();
    ASSERT_EQ(text.quadCount(), 3);
    text.SetText("123");
    // Checked before the next frame, since the rebuild in `Step` is what consumes the dirty mark.
    EXPECT_TRUE(text.isVerticesDirty()) << "the same text is rebuilt again";
    h.Step();
    EXPECT_EQ(text.quadCount(), 3);
    text.SetText("   ");
    h.Step();
    EXPECT_EQ(text.quadCount(), 0);
}

TEST_F(AtlasTextTest, AFontWithoutTextureKeepsTheLastMeshAndNoFontDrawsNothing)
{
    DigitFont digits;
    AtlasText& text = Make(&digits.font);
    text.SetText("42");
    h.Step();
    digits.font.SetTexture(nullptr);
    // A rebuild with "7" would leave one quad, so the count of 2 below proves that the mesh of
    // "42" is still there.
    text.SetText("7");
    h.Step();
    EXPECT_EQ(text.quadCount(), 2) << "kept while the font has no texture";
    EXPECT_EQ(text.mainTexture(), nullptr);
    digits.font.SetTexture(&digits.texture);
    // No frame may run between restoring the texture and removing the font: it would draw the
    // pending "7" as one quad, and the last check expects the two old ones.
    text.SetFont(nullptr);
    h.Step();
    EXPECT_EQ(text.quadCount(), 2) << "without a font there is no texture either: the mesh stays";
}

class AnimatedBarTest : public UITest
{
protected:
    AnimatedBar& Make()
    {
        engine::Image* fill = MakeImage(*canvas, "Fill", 0, 0);
        AnimatedBar* bar = fill->gameObject()->AddComponent<AnimatedBar>();
        bar->SetImage(fill);
        // Attached before any frame has run, so the completion of the bar's first frame is counted
        // too. Tests that don't want it step once and then reset the counter.
        bar->m_completed.AddListener([this] { ++completed; });
        return *bar;
    }
    // Frames until the bar stops (at most `limit`).
    int RunToStop(const AnimatedBar& bar, int limit = 500)
    {
        // Returns 0 for a bar already stopped and `limit` for one that never stops. Reaching the
        // limit is no failure here, so callers check the bar's value afterwards.
        int frames = 0;
        while (bar.state() != AnimatedBar::State::Stop && frames < limit) {
            h.Step();
            ++frames;
        }
        return frames;
    }
    int completed = 0;
};

TEST_F(AnimatedBarTest, RisesAndFallsWithTheirDampingsAndSnapsOnceWithinTheDistance)
{
    AnimatedBar& bar = Make();
    h.Step();
    EXPECT_EQ(completed, 1) << "a new bar snaps in its first frame and completes once";
    bar.InstanceSet(0.2f);
    struct Case
    {
        float target;
        float damp;
    };
    // The order matters: the first case rises from 0.2 to 0.8 with damping 15, and the second
    // starts from that 0.8 and falls to 0.1 with damping 5.
    for (const Case c : {Case{0.8f, 15.0f}, Case{0.1f, 5.0f}}) {
        SCOPED_TRACE(c.target);
        completed = 0;
        bar.Set(c.target);
        EXPECT_EQ(bar.Damp(), c.damp);
        float last = bar.Value();
        h.Step();
        EXPECT_NE(bar.Value(), last) << "moving";
        RunToStop(bar);
        // Compared exactly, because damping alone only draws near the target; the final snap has
        // to assign the target itself.
        EXPECT_EQ(bar.Value(), c.target);
        EXPECT_FLOAT_EQ(bar.Image()->fillAmount(), c.target);
        EXPECT_EQ(completed, 1);
        h.Steps(5);
        EXPECT_EQ(completed, 1) << "a stopped bar raises nothing more";
    }
}

TEST_F(AnimatedBarTest, TheNewestTargetWinsAlsoWhenItIsTheValueShown)
{
    AnimatedBar& bar = Make();
    h.Step();
    bar.InstanceSet(0.2f);
    bar.Set(0.8f);
    h.Steps(2);
    const float shown = bar.Value();
    ASSERT_GT(shown, 0.2f);
    // Staying below 0.75 makes sure the bar is still on its way and has not snapped to 0.8 yet.
    ASSERT_LT(shown, 0.75f);
    // The newest value asked for is the one shown now: the bar stops there instead of going on to 0.8.
    completed = 0;
    // A shortcut that ignores a target equal to the current value would fail here, as the pending
    // 0.8 would stay in force. Stopping in place still counts as one completion.
    bar.Set(shown);
    RunToStop(bar);
    EXPECT_EQ(bar.Value(), shown);
    EXPECT_EQ(completed, 1);
    // With nothing pending, the value shown asked again changes nothing.
    bar.Set(shown);
    EXPECT_EQ(bar.state(), AnimatedBar::State::Stop);
    h.Step();
    EXPECT_EQ(completed, 1);
}

TEST_F(AnimatedBarTest, InstanceSetJumpsWithoutTheCompletionAndARangeMapsTheValue)
{
    AnimatedBar& bar = Make();
    h.Step();
    completed = 0;
    // The range maps 30 of 0..120 to 30 / 120 = 0.25, which is both the value and the fill amount,
    // with no frame in between.
    bar.InstanceSet(30.0f, Vexmoor::Range<float>(0.0f, 120.0f));
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
    EXPECT_FLOAT_EQ(bar.Image()->fillAmount(), 0.25f);
    h.Steps(3);
    EXPECT_EQ(completed, 0);
    bar.Set(500.0f, Vexmoor::Range<float>(0.0f, 120.0f));
    // 500 lies above the range's 120, so the target becomes 1 rather than 500 / 120. The target is
    // known at once, before the bar moves.
    EXPECT_EQ(bar.EndValue(), 1.0f) << "clamped to the range";
}

TEST_F(UITest, AButtonClicksInTheLateFrameOfTheSecondOfClickAndCompletedAnimation)
{
    engine::Image* image = MakeImage(*canvas, "Button", 100, 100);
    image->gameObject()->AddComponent<engine::Animator>();
    auto* button = image->gameObject()->AddComponent<Vexmoor::UIButton>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    Vexmoor::UIButtonAnimatorState state;
    engine::Animator& animator = *image->gameObject()->GetComponent<engine::Animator>();
    const engine::AnimatorStateInfo info{};
    // Stands for one played animation: the state is entered and left by hand with the button's own
    // animator, so the test decides on which side of the click it falls.
    const auto pass = [&] {
        state.OnStateEnter(animator, info, 0);
        state.OnStateExit(animator, info, 0);
    };

    Tap(*image->gameObject());
    h.Steps(3);
    EXPECT_EQ(clicks, 0) << "a click without the animation's pass never fires";
    pass();
    h.Step();
    EXPECT_EQ(clicks, 1);

    // The pass first, latched, then the click.
    pass();
    // A repeated exit neither fires a click nor drops the latched pass; the tap below still finds
    // it and completes the pair.
    state.OnStateExit(animator, info, 0);
    h.Steps(2);
    EXPECT_EQ(clicks, 1);
    Tap(*image->gameObject());
    // No `Step` is needed before this check because `Tap` runs frames itself.
    EXPECT_EQ(clicks, 2);
    h.Steps(2);
    EXPECT_EQ(clicks, 2) << "each pair fires once";
}

class SpriteButtonTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        image = MakeImage(*canvas, "Button", 100, 100);
        std::vector<engine::Ref<engine::Sprite>> refs;
        for (int i = 0; i < 5; ++i) {
            frames.push_back(std::make_unique<engine::Sprite>());
            // The index in this list is the animation's frame number. `frames` owns the sprites
            // for the whole test, and the tests recognise the sprite shown by its address.
            refs.emplace_back(frames.back().get());
        }
        button = image->gameObject()->AddComponent<Vexmoor::UIButtonSpriteAnimation>();
        button->SetAnimation(image, std::move(refs));
        // Stores the time of each click, so a test can check how soon it came as well as how many
        // there were.
        button->m_onClick.AddListener([this] { clickedAt.push_back(engine::Time::unscaledTime()); });
    }

    engine::Image* image = nullptr;
    Vexmoor::UIButtonSpriteAnimation* button = nullptr;
    std::vector<std::unique_ptr<engine::Sprite>> frames;
    std::vector<float> clickedAt;
};

// Five frames at 2.5 frames a second: the animation is past its last frame after 2 s.
TEST_F(SpriteButtonTest, ClicksOnceTheAnimationIsOverAndTheFingerUp)
{
    Tap(*image->gameObject());
    EXPECT_EQ(image->overrideSprite(), frames[0].get());
    // `Tap` has already run two frames, so these 19 bring the total to 21: 0.42 s x 2.5 = 1.05.
    h.Steps(19);
    EXPECT_EQ(image->overrideSprite(), frames[1].get()) << "21 frames of 0.02 s: frame 1.05 rounded down";
    // 100 frames of 0.02 s from the press on make the 2 s of the animation.
    h.Steps(78);
    EXPECT_TRUE(clickedAt.empty());
    // The total stood at 99 frames, 1.98 s, just short of the end. Two more make 101, past the 2 s
    // without resting on an exact float comparison at frame 100.
    h.Steps(2);
    ASSERT_EQ(clickedAt.size(), 1u);
    EXPECT_EQ(image->overrideSprite(), nullptr);
    EXPECT_EQ(button->state(), Vexmoor::UIButtonSpriteAnimation::State::None);
}

TEST_F(SpriteButtonTest, HeldLongerItClicksAfterTheReleaseAndDraggedOffNever)
{
    const int finger = Press(*image->gameObject());
    // 150 frames are 3 s, a full second beyond the animation's end, so only the finger can be
    // holding the click back.
    h.Steps(150);
    EXPECT_TRUE(clickedAt.empty()) << "still held";
    const float released = engine::Time::unscaledTime();
    Release(finger);
    h.Step();
    ASSERT_EQ(clickedAt.size(), 1u);
    // Two frames of 0.02 s, plus a small margin for float rounding.
    EXPECT_LE(clickedAt[0] - released, 0.041f);

    const int again = Press(*image->gameObject());
    h.Steps(10);
    // The finger leaves after about 0.2 s, while the animation is still running. The 3 s after the
    // release then leave ample time for a wrong click to show up.
    Input().MoveFinger(again, engine::Vector2(1500, 900));
    h.Steps(2);
    Release(again);
    h.Steps(150);
    EXPECT_EQ(clickedAt.size(), 1u) << "dragged off the button while held: no click";
}

TEST_F(UITest, AnAlphaAnimationStoppedWhileFadingInFadesOutFromWhereItWas)
{
    engine::Image* image = MakeImage(*canvas, "Overlay", 0, 0);
    auto* animation = image->gameObject()->AddComponent<Vexmoor::UIImageAlphaAnimation>();
    // The first curve rises from 0 to 1 and the last falls from 1 to 0, each in one second.
    animation->SetCurves(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f),
                         engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f),
                         engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(image->color().a, 0.0f) << "hidden at activation";
    animation->Play();
    while (animation->Alpha() < 0.4f)
        h.Step();
    const float from = animation->Alpha();
    animation->Stop();
    float highest = 0.0f;
    // 60 frames are 1.2 s, enough to finish a fade-out of at most one second.
    for (int i = 0; i < 60; ++i) {
        h.Step();
        highest = std::max(highest, animation->Alpha());
    }
    // The fade-out curve begins at 1, so playing it from its start would flash the overlay to full
    // alpha. The highest value seen must not exceed the roughly 0.4 at which it was stopped.
    EXPECT_LE(highest, from);
    EXPECT_EQ(animation->Alpha(), 0.0f);
    EXPECT_EQ(animation->state(), Vexmoor::UIImageAlphaAnimation::State::None);
    EXPECT_EQ(image->color().a, 0.0f);
}

TEST_F(UITest, TheCoinDisplayGroupsThousandsAndSkipsAChangeThatRepeatsTheShownAmount)
{
    engine::GameObject* services = engine::GameObject::Create("Services");
    auto* game = services->AddComponent<Vexmoor::Data::GameData>();
    game->Delete();
    Vexmoor::Data::PlayerSettings settings;
    game->SetPlayerSettings(&settings);
    settings.Initialize();
    // Earned before the display exists, so the first text has to come from its activation and not
    // from a change event.
    game->Player().EarnCoins(1234567, settings.maxMoney);

    engine::GameObject* object = MakeRect(*canvas, "Coins", 0, 0, 100, 40);
    engine::Text* label = object->AddComponent<engine::Text>();
    // Kept inactive while the display is added, so that its activation runs only after
    // `SetTargets` has given it the settings and the label.
    object->SetActive(false);
    auto* display = object->AddComponent<Vexmoor::UICoinDisplay>();
    display->SetTargets(&settings, label);
    object->SetActive(true);
    EXPECT_EQ(label->text(), "1.234.567");
    // A marker text: if the display wrote the unchanged amount again, the marker would be gone.
    label->SetText("written elsewhere");
    game->Player().EarnCoins(0, settings.maxMoney);
    EXPECT_EQ(label->text(), "written elsewhere") << "the same amount again is not written";
    game->Player().EarnCoins(1000, settings.maxMoney);
    EXPECT_EQ(label->text(), "1.235.567");
    object->SetActive(false);
    game->Player().EarnCoins(1, settings.maxMoney);
    EXPECT_EQ(label->text(), "1.235.567") << "unsubscribed while inactive";
}

class FeedbackProbe final : public engine::Behaviour, public Vexmoor::UI::IButtonFeedback
{
public:
    int presses = 0;
    int releases = 0;
    void Press() override { ++presses; }
    void Release() override { ++releases; }
};

TEST_F(UITest, ButtonFeedbackPressesOnDownReleasesOnUpAndSkipsWhatWasDestroyed)
{
    engine::Image* image = MakeImage(*canvas, "Button", 100, 100);
    engine::GameObject* child = MakeRect(*image->gameObject(), "Child", 100, 100, 10, 10);
    child->SetActive(false);
    auto* inner = child->AddComponent<FeedbackProbe>();
    auto* own = image->gameObject()->AddComponent<FeedbackProbe>();
    // Added after both probes, so that they are present when it gathers the feedback of its object
    // and children.
    image->gameObject()->AddComponent<Vexmoor::UI::ButtonFeedback>();
    const int finger = Press(*image->gameObject());
    EXPECT_EQ(own->presses, 1);
    EXPECT_EQ(inner->presses, 1) << "inactive feedback is gathered too";
    Release(finger);
    EXPECT_EQ(own->releases, 2) << "the finger's lift is an up and an exit";
    EXPECT_EQ(inner->releases, 2);
    // `inner` must not be read from here on. The tap has to pass over the destroyed probe and
    // still reach `own`, whose releases grow by two per lift, from 2 to 4.
    engine::DestroyImmediate(inner);
    Tap(*image->gameObject());
    EXPECT_EQ(own->presses, 2);
    EXPECT_EQ(own->releases, 4);
}

} // namespace
