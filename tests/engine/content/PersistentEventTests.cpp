/*
 * Checks events whose listeners are written in content files. The fixture instantiates a template
 * whose root holds the events and whose children are the targets, and keeps pointers to the parts.
 * The tests invoke an event and compare the shared Calls() log, where a probe records its name,
 * the method and the argument in the order of the calls. The remaining tests cover destroyed
 * targets, copies, argument conversion and listeners that content may not declare.
 */
#include "ContentTestSupport.h"

#include "engine/scene/Instantiate.h"

using contenttest::AllKinds;
using contenttest::Calls;
using contenttest::ContentTest;
using contenttest::Probe;
using engine::GameObject;
using engine::Template;

namespace {

class PersistentEvents : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        // The ids are local to the template: 2 is the Probe component on Door, 3 is the Lamp
        // object itself. Both are referred to before they appear in the text, so references have
        // to be resolved after the objects exist. A listener without a "mode" takes its argument
        // from the event; the others carry their own.
        Write("templates/button.template.json", R"({
            "name": "Button",
            "components": [{"type": "AllKinds", "fields": {
                "onHit": {"listeners": [
                    {"target": {"ref": 2}, "method": "Ping"},
                    {"target": {"ref": 2}, "method": "Add", "mode": "Int", "intArgument": 5},
                    {"target": {"ref": 2}, "method": "Say", "mode": "String", "stringArgument": "hi"},
                    {"target": {"ref": 3}, "method": "SetActive", "mode": "Bool", "boolArgument": false}]},
                "onCount": {"listeners": [{"target": {"ref": 2}, "method": "Add"}]}}}],
            "children": [{"name": "Door", "components": [{"type": "Probe", "id": 2, "fields": {"label": "door"}}]},
                         {"id": 3, "name": "Lamp"}]
        })");
        button = engine::Instantiate(*assets().Load<Template>("templates/button.template.json"));
        kinds = button->GetComponent<AllKinds>();
        door = button->transform()->Find("Door")->gameObject()->GetComponent<Probe>();
        lamp = button->transform()->Find("Lamp")->gameObject();
        // Probes also log their creation hooks, so the log is emptied to leave just what a test
        // causes.
        Calls().Clear();
    }

    // These point into the instance and own nothing; door dangles once a test destroys its object.
    GameObject* button = nullptr;
    AllKinds* kinds = nullptr;
    Probe* door = nullptr;
    GameObject* lamp = nullptr;
};

TEST_F(PersistentEvents, ContentListenersRunFirstThenCodeListenersAndRemoveAllKeepsTheContentOnes)
{
    // Added last and expected last in the log: listeners from content go first, in file order.
    kinds->onHit.AddListener([] { Calls().Add("code"); });
    kinds->onHit.Invoke();
    EXPECT_EQ(Calls().Joined(), "door.Ping door.Add(5) door.Say(hi) code");
    // SetActive goes to a GameObject, which writes nothing to the log, so the fourth listener
    // shows only in the lamp's state.
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(kinds->onHit.GetPersistentEventCount(), 4u);
    // Indices count from 0 in file order: 1 is the Add listener and 3 the one aimed at the lamp.
    EXPECT_EQ(kinds->onHit.GetPersistentMethodName(1), "Add");
    EXPECT_EQ(kinds->onHit.GetPersistentTarget(3), lamp);

    // Drops the listeners added by code. The next Invoke logs the same three probe calls without
    // "code", and the count of content listeners stays at 4.
    kinds->onHit.RemoveAllListeners();
    Calls().Clear();
    kinds->onHit.Invoke();
    EXPECT_EQ(Calls().Joined(), "door.Ping door.Add(5) door.Say(hi)");
    EXPECT_EQ(kinds->onHit.codeListenerCount(), 0u);
    EXPECT_EQ(kinds->onHit.GetPersistentEventCount(), 4u);
}

TEST_F(PersistentEvents, AnEventDefinedListenerGetsTheEventsArgument)
{
    int seen = 0;
    kinds->onCount.AddListener([&](int value) { seen = value; });
    // The Add listener has no argument of its own in the template, so the 3 can only come from
    // this call. Content and code listeners receive the same value.
    kinds->onCount.Invoke(3);
    EXPECT_EQ(door->value, 3);
    EXPECT_EQ(seen, 3);
}

TEST_F(PersistentEvents, ADestroyedTargetIsSkipped)
{
    // Three of the four listeners aim at the probe destroyed here; the fourth aims at the lamp and
    // must still run.
    engine::DestroyImmediate(door->gameObject());
    // Destroying the door logs its hooks, which would hide whether a listener ran.
    Calls().Clear();
    kinds->onHit.Invoke();
    EXPECT_TRUE(Calls().entries().empty());
    EXPECT_FALSE(lamp->activeSelf()) << "the other listeners still run";
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u);
}

TEST_F(PersistentEvents, ACopyOfTheObjectCallsIntoTheCopy)
{
    // References inside the copied tree are redirected to the copies. Were they kept as they
    // stood, the original door would receive the 2 and the copy would stay at 0.
    GameObject* copy = engine::Instantiate(*button);
    Probe* copiedDoor = copy->transform()->Find("Door")->gameObject()->GetComponent<Probe>();
    copy->GetComponent<AllKinds>()->onCount.Invoke(2);
    EXPECT_EQ(copiedDoor->value, 2);
    EXPECT_EQ(door->value, 0);
}

TEST_F(PersistentEvents, AFloatReachesAMethodTakingAnIntTruncatedAndClampedToItsRange)
{
    // NaN is written as a string because JSON has no number for it. The first listener takes the
    // event's argument, the other three their own floatArgument.
    Write("templates/floats.template.json", R"({
        "components": [{"type": "Numbers", "fields": {"onRatio": {"listeners": [
            {"target": {"ref": 2}, "method": "Add"},
            {"target": {"ref": 2}, "method": "Add", "mode": "Float", "floatArgument": 1e30},
            {"target": {"ref": 2}, "method": "Add", "mode": "Float", "floatArgument": "NaN"},
            {"target": {"ref": 2}, "method": "Add", "mode": "Float", "floatArgument": -2.75}]}}}],
        "children": [{"name": "Counter", "components": [{"type": "Probe", "id": 2}]}]
    })");
    GameObject* copy = engine::Instantiate(*assets().Load<Template>("templates/floats.template.json"));
    Calls().Clear();
    // Out-of-range values stop at the ends of the int range: -1e30 gives -2147483648 and 1e30
    // gives 2147483647. NaN becomes 0, and -2.75 becomes -2 because the fraction is cut off
    // towards zero, not rounded down to -3.
    copy->GetComponent<contenttest::Numbers>()->onRatio.Invoke(-1e30f);
    EXPECT_EQ(Calls().Joined(),
              "Counter.Add(-2147483648) Counter.Add(2147483647) Counter.Add(0) Counter.Add(-2)");
}

TEST_F(PersistentEvents, AnEventOfSeveralArgumentsHandsThemAllToAMethodThatTakesThemAll)
{
    // Pair takes both arguments of the event, the Int listener replaces them with 4, and Ping
    // needs none. The last Add has no mode, so it would have to take both and cannot.
    Write("templates/pair.template.json", R"({
        "components": [{"type": "Numbers", "fields": {"onPair": {"listeners": [
            {"target": {"ref": 2}, "method": "Pair"},
            {"target": {"ref": 2}, "method": "Add", "mode": "Int", "intArgument": 4},
            {"target": {"ref": 2}, "method": "Ping"},
            {"target": {"ref": 2}, "method": "Add"}]}}}],
        "children": [{"name": "Counter", "components": [{"type": "Probe", "id": 2}]}]
    })");
    GameObject* pair = engine::Instantiate(*assets().Load<Template>("templates/pair.template.json"));
    auto& event = pair->GetComponent<contenttest::Numbers>()->onPair;
    std::pair<float, int> seen;
    event.AddListener([&seen](float share, int count) { seen = {share, count}; });
    Calls().Clear();
    event.Invoke(0.25f, 7);
    EXPECT_EQ(Calls().Joined(), "Counter.Pair(0.25, 7) Counter.Add(4) Counter.Ping");
    EXPECT_EQ(seen, (std::pair<float, int>{0.25f, 7}));
    // A method of one parameter cannot take both: that listener alone is skipped, with an error.
    ASSERT_EQ(h.log().Count(engine::LogType::Error), 1u);
    // Reading the last log entry is valid because the assertion above has already stopped the test
    // if the log held no error.
    EXPECT_NE(h.log().entries().back().message.find("'Add' of Probe 'Counter' cannot take the arguments"),
              std::string::npos)
        << h.log().entries().back().message;
}

TEST_F(PersistentEvents, AListenerWhoseTargetLacksTheMethodIsAContentError)
{
    struct Case
    {
        const char* listener;
        const char* message;
    };
    // The first three messages stop at the event's field and give the listener's index in words,
    // since what is wrong is the listener as a whole. The last is a bad value, so its path runs
    // down to the mode.
    const Case cases[] = {
        {R"({"target": {"ref": 2}, "method": "Fly"})",
         "templates/bad.template.json: components[0].fields.onHit: listener 0: 'Fly' is not a method of "
         "Probe 'Door'"},
        {R"({"target": {"ref": 3}, "method": "Ping"})",
         "templates/bad.template.json: components[0].fields.onHit: listener 0: 'Ping' is not a method of "
         "GameObject "
         "'Lamp'"},
        {R"({"method": "Ping"})", "templates/bad.template.json: components[0].fields.onHit: listener 0: no "
                                  "target for the method 'Ping'"},
        {R"({"target": {"ref": 2}, "method": "Ping", "mode": "Loud"})",
         "templates/bad.template.json: components[0].fields.onHit.listeners[0].mode: unknown value 'Loud' "
         "for "
         "PersistentListenerMode (expected one of EventDefined, Void, Object, Int, Float, String, Bool)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.listener);
        // Door and Lamp are present with ids 2 and 3 so that the references resolve and the
        // failure comes from the listener itself.
        Write("templates/bad.template.json", std::string(R"({"components": [{"type": "AllKinds", "fields": {)"
                                                         R"("onHit": {"listeners": [)") +
                                                 test.listener + R"(]}}}], "children": [
                {"name": "Door", "components": [{"type": "Probe", "id": 2}]}, {"id": 3, "name": "Lamp"}]})");
        // The rounds share one path, so the template must be unloaded or a cached one could answer
        // for the text just written.
        assets().Unload("templates/bad.template.json");
        EXPECT_EQ(
            ErrorOf([&] { engine::Instantiate(*assets().Load<Template>("templates/bad.template.json")); }),
            test.message);
    }
}

} // namespace
