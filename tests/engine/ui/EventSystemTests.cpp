/*
 * Feeds touches and mouse pointers to the UI event system and checks which object is hit and which
 * events reach it, in which order. The tests lay out images on canvases, then either ask for the
 * topmost hit directly or play a gesture with one Frame call per step. Recording components on the
 * images append to a log shared by the whole test, so an expected list also fixes the order
 * between objects. A gesture keeps one pointer id from press to release, because the state of a
 * press, a drag or a hover is kept per id.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

using namespace engine;
using uitest::Touch;
using uitest::UIFixture;

namespace {

// Records every pointer event it receives as "<object>:<event>".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler
{
public:
    // Not owned, and must be set before the first event arrives, since Record dereferences it
    // unchecked. EventFixture::Target does this right after adding the component.
    std::vector<std::string>* log = nullptr;
    // Holds values from the latest event of whatever kind, so a test has to read it before the
    // next Frame overwrites it.
    PointerEventData last;

    void OnPointerEnter(PointerEventData& e) override { Record("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Record("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Record("down", e); }
    void OnPointerUp(PointerEventData& e) override { Record("up", e); }
    void OnPointerClick(PointerEventData& e) override { Record("click", e); }

protected:
    // Logs the object's name rather than the component's type, so objects in one test need
    // different names to be told apart.
    void Record(const char* what, const PointerEventData& e)
    {
        log->push_back(gameObject()->name() + ":" + what);
        // Copies these five fields and no others. The delta and the dragging flag stay at their
        // defaults in `last`, so tests read those from GetPointerEventData instead.
        last.pointerId = e.pointerId;
        last.position = e.position;
        last.pressPosition = e.pressPosition;
        last.pressEventCamera = e.pressEventCamera;
        last.enterEventCamera = e.enterEventCamera;
    }
};

// A recorder that also takes drags.
class DragRecorder : public Recorder,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler
{
public:
    // An object with this class can be the target of a drag that starts on a child without drag
    // handlers, as List is for Button in ClickVersusDrag.
    void OnInitializePotentialDrag(PointerEventData& e) override { Record("init", e); }
    void OnBeginDrag(PointerEventData& e) override { Record("begin", e); }
    void OnDrag(PointerEventData& e) override { Record("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Record("end", e); }
};

// Gives a camera canvas a component to refer to and to compare in events. It needs no projection,
// as IdentityRay ignores the camera it is handed.
class FakeCamera : public Behaviour
{
};

// Maps a screen point to the same x and y in the world, so (50, 50) gives a ray starting at (50,
// 50, -10). Rectangles on a camera canvas can then be hit with plain screen coordinates.
bool IdentityRay(const Component& /*camera*/, const Vector2& p, Ray& ray)
{
    ray = Ray(Vector3(p.x, p.y, -10.0f), Vector3::forward());
    return true;
}

} // namespace

class EventFixture : public UIFixture
{
protected:
    // Creates an image, which gives the raycast something to hit, and puts the recorder on the
    // same object. T selects the events taken: a plain Recorder leaves drags to an ancestor, while
    // a DragRecorder takes them itself.
    template <class T = Recorder>
    T* Target(Transform& parent, const std::string& name, float x, float y, float w, float h)
    {
        Image* image = MakeImage(parent, name, x, y, w, h);
        auto* recorder = image->gameObject()->AddComponent<T>();
        recorder->log = &log;
        return recorder;
    }

    // Queries the raycast without a touch, so no pointer has to be pressed or released. A miss
    // comes back as the text "nothing", which keeps hits and misses comparable as strings.
    std::string Hit(float x, float y)
    {
        RaycastResult hit;
        if (!ui().eventSystem().Raycast(Vector2(x, y), hit)) return "nothing";
        return hit.gameObject->name();
    }

    // Outlives the recorders' use of it within a test, as they hold its address. Tests that play
    // several gestures clear it in between.
    std::vector<std::string> log;
};

// ---- routing -----------------------------------------------------------------------------------

TEST_F(EventFixture, TopMostTargetAcrossCanvasesAndSortingOrders)
{
    struct Case
    {
        const char* name;
        int aOrder;
        int bOrder;
        bool bOnCamera;  // B is a screen-space camera canvas
        int nestedOrder; // a canvas nested in A overriding its sorting, or none (-1)
        const char* expected;
    };
    // The nested cases trace as follows: with B at 5, a nested order of 10 puts the nested image
    // on top, while 2 leaves it below B even though it is above its parent A at 1. In the camera
    // case B has order 9 against 1 and still loses, since overlays come first whatever the orders.
    const Case cases[] = {
        {"higher order wins", 1, 2, false, -1, "B image"},
        {"order beats creation", 5, 2, false, -1, "A image"},
        {"equal orders: the later canvas", 3, 3, false, -1, "B image"},
        {"overlays above camera canvases", 1, 9, true, -1, "A image"},
        {"a nested canvas sorting itself", 1, 5, false, 10, "Nested image"},
        {"a nested canvas sorting itself, lower", 1, 5, false, 2, "B image"},
    };
    // Needed by the case with B on a camera, where a screen point must become a ray before the
    // canvas can be hit.
    ui().SetScreenPointToRay(&IdentityRay);
    auto* camera = GameObject::Create("Camera")->AddComponent<FakeCamera>();
    for (const Case& c : cases) {
        Canvas* a = MakeCanvas("A", c.aOrder);
        Target(*a->transform(), "A image", 0, 0, 400, 400);
        if (c.nestedOrder >= 0) {
            Canvas* nested = MakeCanvas("Nested", c.nestedOrder);
            nested->transform()->SetParent(a->transform(), false);
            // Placed after the reparenting, so the rectangle is set under its final parent. It
            // covers the probe point (50, 50), as do A and B, which leaves sorting alone to decide
            // the hit.
            PlaceAtScreen(*nested->rectTransform(), 0, 0, 400, 400);
            nested->SetOverrideSorting(true);
            Target(*nested->transform(), "Nested image", 0, 0, 100, 100);
        }
        Canvas* b = MakeCanvas("B", c.bOrder);
        if (c.bOnCamera) {
            b->SetRenderMode(RenderMode::ScreenSpaceCamera);
            b->SetWorldCamera(camera);
        }
        Target(*b->transform(), "B image", 0, 0, 400, 400);
        h.Step();
        EXPECT_EQ(Hit(50, 50), c.expected) << c.name;
        // Both canvases go before the next case, as leftovers would cover the same point and could
        // win the hit. The nested canvas goes with A, its parent.
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
    }
}

TEST_F(EventFixture, WithinACanvasTheLaterSiblingIsOnTop)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Target(*canvas->transform(), "Back", 0, 0, 200, 200);
    Recorder* front = Target(*canvas->transform(), "Front", 50, 50, 200, 200);
    // The position counts from Front's corner: 50 + 60 = 110, so the child spans 110 to 130 on
    // both axes. That is why (115, 115) hits it and (100, 100) still hits Front.
    Target(*front->transform(), "Child of front", 60, 60, 20, 20); // drawn after its parent
    h.Step();
    EXPECT_EQ(Hit(100, 100), "Front");
    EXPECT_EQ(Hit(10, 10), "Back");
    EXPECT_EQ(Hit(115, 115), "Child of front")
        << "child rectangles are in the canvas's space, placed from its parent";
    front->transform()->SetAsFirstSibling();
    h.Step();
    EXPECT_EQ(Hit(100, 100), "Back");
    // No step follows this change, unlike the one before, so the hit has to pick up the new
    // sibling order by itself.
    front->transform()->SetAsLastSibling();
    EXPECT_EQ(Hit(100, 100), "Front") << "the order is read again at the next hit";
}

// Switches off one condition at a time on the upper image and restores it before the next, so each
// fall-through to the lower image has a single cause. No step runs between a change and its hit,
// so changes must count at once.
TEST_F(EventFixture, WhatIsNotHit)
{
    Canvas* lower = MakeCanvas("Lower", 0);
    Target(*lower->transform(), "Lower image", 0, 0, 400, 400);
    Canvas* upper = MakeCanvas("Upper", 1);
    Recorder* top = Target(*upper->transform(), "Upper image", 0, 0, 400, 400);
    auto* image = top->GetComponent<Image>();
    h.Step();
    ASSERT_EQ(Hit(10, 10), "Upper image");

    image->SetRaycastTarget(false);
    EXPECT_EQ(Hit(10, 10), "Lower image") << "not a raycast target";
    image->SetRaycastTarget(true);

    // Sits on the canvas object, so it reaches the image through the hierarchy rather than from
    // the same object.
    auto* group = upper->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Hit(10, 10), "Lower image") << "under a group that blocks nothing";
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_EQ(Hit(10, 10), "Upper image") << "a non-interactable group still blocks";
    group->SetInteractable(true);

    upper->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Hit(10, 10), "Lower image") << "a canvas without an enabled raycaster";
    upper->GetComponent<GraphicRaycaster>()->SetEnabled(true);

    upper->SetEnabled(false);
    EXPECT_EQ(Hit(10, 10), "Lower image") << "a disabled canvas";
    upper->SetEnabled(true);

    image->SetEnabled(false);
    EXPECT_EQ(Hit(10, 10), "Lower image") << "a disabled graphic";
    image->SetEnabled(true);

    top->gameObject()->SetActive(false);
    EXPECT_EQ(Hit(10, 10), "Lower image") << "an inactive object";
    // Outside both 400 by 400 images, so this misses whatever state the upper one is in.
    EXPECT_EQ(Hit(500, 500), "nothing");
}

TEST_F(EventFixture, TheMenuBelowTakesInputWhenTheTopMenuStopsBlocking)
{
    Canvas* home = MakeCanvas("Home", 1);
    Image* homeImage = MakeImage(*home->transform(), "Home button", 0, 0, 400, 400);
    auto* homeButton = homeImage->gameObject()->AddComponent<Button>();
    Canvas* popup = MakeCanvas("Popup", 2);
    Image* popupImage = MakeImage(*popup->transform(), "Popup button", 0, 0, 400, 400);
    auto* popupButton = popupImage->gameObject()->AddComponent<Button>();
    auto* popupGroup = popup->gameObject()->AddComponent<CanvasGroup>();
    int homeClicks = 0;
    int popupClicks = 0;
    homeButton->onClick.AddListener([&] { ++homeClicks; });
    popupButton->onClick.AddListener([&] { ++popupClicks; });
    // A press and a release need separate frames. Both use the same id and position, so the tap
    // counts as a click and not as a drag.
    auto tap = [&] {
        Frame({Touch(0, 100, 100, PointerPhase::Began)});
        Frame({Touch(0, 100, 100, PointerPhase::Ended)});
    };

    tap();
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(homeClicks, 0);
    // The popup goes to the bottom: not interactable, blocking nothing.
    popupGroup->SetInteractable(false);
    // This is the setting that lets the tap through: a group that is merely not interactable still
    // blocks, as WhatIsNotHit shows, and Home would get nothing.
    popupGroup->SetBlocksRaycasts(false);
    tap();
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(homeClicks, 1);
}

// ---- the press, the click and the drag ---------------------------------------------------------

TEST_F(EventFixture, ClickVersusDrag)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2> moves; // pressed at (100, 100), then moved here, then released at the last
        std::vector<std::string> expected;
    };
    // The common start of each case. Enter goes to Button and its ancestor List, down stops at
    // Button, and the drag is prepared on List because Button has no drag handlers.
    const std::vector<std::string> press = {"Button:enter", "List:enter", "Button:down", "List:init"};
    auto with = [&press](std::vector<std::string> rest) {
        std::vector<std::string> all = press;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    // The move to (105, 103) is about 5.8 long and stays a click, while 30 down to (100, 130)
    // begins a drag. At that point List takes over and Button gets its up early, which rules out
    // the later click. In the last case the pointer leaves Button and List before the drag begins,
    // yet the drag still belongs to List.
    const Case cases[] = {
        {"a tap clicks", {}, with({"Button:up", "Button:click", "Button:exit", "List:exit"})},
        {"a small move still clicks",
         {{105, 103}},
         with({"Button:up", "Button:click", "Button:exit", "List:exit"})},
        {"a drag takes the pointer: up, no click",
         {{100, 130}, {100, 145}},
         with({"List:begin", "Button:up", "List:drag", "List:drag", "List:end", "Button:exit", "List:exit"})},
        {"released over another object: no click",
         {{300, 100}},
         with({"Button:exit", "List:exit", "Other:enter", "List:begin", "Button:up", "List:drag", "List:end",
               "Other:exit"})},
    };
    for (const Case& c : cases) {
        Canvas* canvas = MakeCanvas("Canvas");
        DragRecorder* list = Target<DragRecorder>(*canvas->transform(), "List", 0, 0, 250, 250);
        Target(*list->transform(), "Button", 50, 50, 100, 100);
        Target(*canvas->transform(), "Other", 260, 0, 100, 250);
        log.clear();
        Frame({Touch(3, 100, 100, PointerPhase::Began)});
        // Starts at the press point, so the case without moves releases where it pressed.
        Vector2 at(100, 100);
        for (const Vector2& move : c.moves) {
            Frame({Touch(3, move.x, move.y, PointerPhase::Moved)});
            at = move;
        }
        // Releasing at the last position adds no movement, so the number of drag events equals the
        // number of moves once a drag has begun.
        Frame({Touch(3, at.x, at.y, PointerPhase::Ended)});
        EXPECT_EQ(log, c.expected) << c.name;
        DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(EventFixture, EventsCarryPositionPressPositionPointerAndCamera)
{
    ui().SetScreenPointToRay(&IdentityRay);
    auto* camera = GameObject::Create("Camera")->AddComponent<FakeCamera>();
    Canvas* canvas = MakeCanvas("Camera canvas");
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    DragRecorder* target = Target<DragRecorder>(*canvas->transform(), "Target", 0, 0, 400, 400);

    Frame({Touch(7, 100, 100, PointerPhase::Began)});
    EXPECT_EQ(target->last.pointerId, 7);
    EXPECT_EQ(target->last.pressEventCamera.get(), camera);
    EXPECT_EQ(target->last.enterEventCamera.get(), camera);

    Frame({Touch(7, 140, 120, PointerPhase::Moved)});
    // Makes sure the values checked next come from the drag event and not from an earlier one.
    EXPECT_EQ(log.back(), "Target:drag");
    EXPECT_EQ(target->last.position, Vector2(140, 120));
    EXPECT_EQ(target->last.pressPosition, Vector2(100, 100));
    // Valid while the touch is down; after the Ended frame the same lookup gives null.
    const PointerEventData* data = ui().eventSystem().GetPointerEventData(7);
    ASSERT_NE(data, nullptr);
    // The movement since the previous frame: (140, 120) minus (100, 100).
    EXPECT_EQ(data->delta, Vector2(40, 20));
    EXPECT_TRUE(data->dragging);
    EXPECT_TRUE(ui().eventSystem().IsPointerOverGameObject(7));

    Frame({Touch(7, 150, 120, PointerPhase::Ended)});
    EXPECT_EQ(target->last.position, Vector2(150, 120));
    EXPECT_EQ(ui().eventSystem().GetPointerEventData(7), nullptr) << "a lifted touch is forgotten";
    EXPECT_FALSE(ui().eventSystem().IsPointerOverGameObject(7));
}

// Moving from Left to Right stays inside Panel, so Panel gets neither an exit nor a second enter
// until the touch lifts. Left keeps the press and receives the up, but no click follows because
// the release is over Right.
TEST_F(EventFixture, EnterAndExitStopAtTheCommonAncestor)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Recorder* panel = Target(*canvas->transform(), "Panel", 0, 0, 400, 200);
    Target(*panel->transform(), "Left", 0, 0, 100, 100);
    Target(*panel->transform(), "Right", 200, 0, 100, 100);

    Frame({Touch(0, 50, 50, PointerPhase::Began)});
    Frame({Touch(0, 250, 50, PointerPhase::Moved)});
    EXPECT_EQ(log, (std::vector<std::string>{"Left:enter", "Panel:enter", "Left:down", "Left:exit",
                                             "Right:enter"}));
    log.clear();
    Frame({Touch(0, 250, 50, PointerPhase::Ended)});
    EXPECT_EQ(log, (std::vector<std::string>{"Left:up", "Right:exit", "Panel:exit"}));
}

TEST_F(EventFixture, CancelledAndLostTouchesReleaseWithoutClicking)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Target(*canvas->transform(), "Button", 0, 0, 400, 400);

    Frame({Touch(0, 50, 50, PointerPhase::Began)});
    // The pointer is still over the pressed button, so an Ended phase here would click. Canceled
    // sends the up and the exit alone.
    Frame({Touch(0, 50, 50, PointerPhase::Canceled)});
    EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:exit"}));

    log.clear();
    Frame({Touch(1, 50, 50, PointerPhase::Began)});
    Frame({}); // the touch is no longer listed
    EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:exit"}));
}

TEST_F(EventFixture, TwoFingersAreTrackedApart)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Target(*canvas->transform(), "Left", 0, 0, 100, 100);
    Target(*canvas->transform(), "Right", 200, 0, 100, 100);
    // Events follow the order of the touches in the list: finger 0 is handled completely before
    // finger 1.
    Frame({Touch(0, 50, 50, PointerPhase::Began), Touch(1, 250, 50, PointerPhase::Began)});
    // Finger 1 lifts first while finger 0 rests, so Right clicks without disturbing the press held
    // on Left.
    Frame({Touch(0, 50, 50, PointerPhase::Stationary), Touch(1, 250, 50, PointerPhase::Ended)});
    Frame({Touch(0, 50, 50, PointerPhase::Ended)});
    EXPECT_EQ(log,
              (std::vector<std::string>{"Left:enter", "Left:down", "Right:enter", "Right:down", "Right:up",
                                        "Right:click", "Right:exit", "Left:up", "Left:click", "Left:exit"}));
}

// The id -1 with phase None is a pointer that hovers without a press. Two hover frames give one
// enter, and unlike a touch it stays over the button after the release: the exit comes when it
// moves to (300, 50).
TEST_F(EventFixture, MouseHoversWithoutPressing)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Target(*canvas->transform(), "Button", 0, 0, 100, 100);
    Frame({Touch(-1, 50, 50, PointerPhase::None)});
    Frame({Touch(-1, 60, 50, PointerPhase::None)});
    Frame({Touch(-1, 60, 50, PointerPhase::Began)});
    Frame({Touch(-1, 60, 50, PointerPhase::Ended)});
    Frame({Touch(-1, 300, 50, PointerPhase::None)});
    EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:click",
                                             "Button:exit"}));
}

namespace {
// Shares an object with a recorder, so one press reaches a handler that fails and one that works.
class Throwing : public Behaviour, public IPointerDownHandler
{
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};
} // namespace

TEST_F(EventFixture, AFailingHandlerIsLoggedAndTheOthersRun)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Recorder* target = Target(*canvas->transform(), "Button", 0, 0, 100, 100);
    target->gameObject()->AddComponent<Throwing>();
    // The exception must not escape from here, or the test would end before the release is played.
    Frame({Touch(0, 50, 50, PointerPhase::Began)});
    Frame({Touch(0, 50, 50, PointerPhase::Ended)});
    EXPECT_EQ(log, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up", "Button:click",
                                             "Button:exit"}));
    bool logged = false;
    // Searches for part of the text, so whatever the logger adds around the exception's message
    // does not matter.
    for (const std::string& line : h.log().messages(LogType::Exception))
        logged = logged || line.find("handler failed") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(EventFixture, AHandlerDestroyingItsObjectEndsTheGestureCleanly)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(*canvas->transform(), "Close", 0, 0, 100, 100);
    auto* button = image->gameObject()->AddComponent<Button>();
    // Destroys the button's own object from inside its click, while the release frame still has
    // work to do: in the other tests an exit follows the click.
    button->onClick.AddListener([&] { Destroy(image->gameObject()); });
    Frame({Touch(0, 50, 50, PointerPhase::Began)});
    Frame({Touch(0, 50, 50, PointerPhase::Ended)});
    // A second tap on the same spot with a new id checks that nothing left from the first gesture
    // gets in the way.
    Frame({Touch(1, 50, 50, PointerPhase::Began)});
    Frame({Touch(1, 50, 50, PointerPhase::Ended)});
    EXPECT_FALSE(ui().eventSystem().IsPointerOverGameObject(1));
}
