/*
 * Drives the small audio components of the game and checks what reaches the recording audio
 * system. Component fields are written from JSON, as scene content would supply them, and mostly
 * while the object is inactive, so that activating it runs the hooks with the final values. The
 * tests then click, move, disable or destroy objects, or call methods by name through the type
 * registry. Results are read from the record of started events, the live instance count and the
 * event instances themselves. The record and the log add up over a test, so loops clear them
 * before a case that counts entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "engine/content/detail/JsonArchive.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/core/ActionAudioController.h"
#include "game/core/AudioEmiter3D.h"
#include "game/core/AudioUI.h"
#include "game/core/SoundAmbienceChanger.h"
#include "game/core/SoundAmbienceSelector.h"
#include "game/core/SoundTrigger.h"

namespace {

using audiotest::AudioTest;
using audiotest::CEMENTERY;
using audiotest::CITY;
using audiotest::SUBWAY;

// Stands for the player's controller: the ambience changer recognises the player by it.
class PlayerController final : public engine::Behaviour
{
};

// Reads the JSON text into the component's fields; fields left out of the text are not mentioned
// to the component and keep what they had.
template <class T> void Author(T& component, const char* fields)
{
    engine::ReadFields("test", engine::Json::parse(fields), component);
}

// An inactive object with the component, its fields authored; activate it to run its hooks.
template <class T> T* MakeAuthored(const char* name, const char* fields, const engine::Vector3& position = {})
{
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    // The object is switched off before the component is added. Otherwise the enable hook would
    // run before the fields are written, for example with no event name.
    object->SetActive(false);
    T* component = object->template AddComponent<T>();
    Author(*component, fields);
    return component;
}

TEST_F(AudioTest, AButtonPlaysTheSoundOfItsTypeWhileItsSelectableIsInteractable)
{
    struct ButtonCase
    {
        const char* fields;
        // The type 7 row has a number instead of one of the named types, and the click must then
        // stay silent.
        const char* path; // null: nothing plays
    };
    const ButtonCase cases[] = {
        {R"({"m_type": "Default"})", "event:/Sounds/UI/Button Generic"},
        {R"({"m_type": "Volume"})", "event:/Sounds/UI/Button Volume"},
        {R"({"m_type": "Buy"})", "event:/Sounds/UI/Button Buy"},
        {R"({"m_type": 7})", nullptr},
    };
    engine::PointerEventData click;
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.fields);
        engine::GameObject* button = engine::GameObject::CreateWithRect("Button");
        // The selectable has to be on the object before AudioUI is added; the bare button at the
        // end shows the opposite order.
        engine::Selectable* selectable = button->AddComponent<engine::Selectable>();
        Vexmoor::AudioUI* sound = button->AddComponent<Vexmoor::AudioUI>();
        // The type is written after the component was created on an active object, so the sound
        // has to be chosen at the click.
        Author(*sound, c.fields);
        audio().ClearRecord();

        sound->OnPointerClick(click);
        // An ASSERT, because the path of entry 0 is read next and an empty record would make that
        // access invalid.
        ASSERT_EQ(audio().record().size(), c.path != nullptr ? 1u : 0u);
        if (c.path != nullptr) {
            EXPECT_EQ(audio().record()[0].path(), c.path);
        }

        selectable->SetInteractable(false);
        sound->OnPointerClick(click);
        // The record is not cleared after the first click, so an unchanged size means that the
        // second click added nothing.
        EXPECT_EQ(audio().record().size(), c.path != nullptr ? 1u : 0u);
    }

    // Without a selectable on its object at creation, a button is silent.
    engine::GameObject* bare = engine::GameObject::CreateWithRect("Bare");
    Vexmoor::AudioUI* sound = bare->AddComponent<Vexmoor::AudioUI>();
    bare->AddComponent<engine::Selectable>();
    audio().ClearRecord();
    sound->OnPointerClick(click);
    EXPECT_TRUE(audio().record().empty());
}

TEST_F(AudioTest, AnEmitterPlaysAtItsObjectWhileEnabled)
{
    constexpr std::string_view FIRE = "event:/Sounds/Ambient/Fire";
    auto* emitter = MakeAuthored<Vexmoor::AudioEmiter3D>(
        "Fire", R"({"m_event": "event:/Sounds/Ambient/Fire"})", {1.0f, 0.0f, 0.0f});
    // Writing the fields on an inactive object starts nothing; the sound begins with the
    // activation.
    EXPECT_TRUE(audio().record().empty());
    emitter->gameObject()->SetActive(true);
    engine::EventInstance sound = LastStarted(FIRE);
    ASSERT_TRUE(sound.isValid());
    EXPECT_EQ(sound.attributes3D().position, engine::Vector3(1.0f, 0.0f, 0.0f));

    emitter->transform()->SetPosition({5.0f, 2.0f, 0.0f});
    // The position is passed on during a frame, so a step is needed between moving the object and
    // reading the sound.
    h.Step();
    EXPECT_EQ(sound.attributes3D().position, engine::Vector3(5.0f, 2.0f, 0.0f));

    emitter->SetEnabled(false);
    // Disabling does more than silence the event: the instance is released, which makes the handle
    // held here invalid.
    EXPECT_FALSE(sound.isValid());
    EXPECT_EQ(audio().InstanceCount(), 0u);

    emitter->SetEnabled(true);
    // Enabling again starts a new instance, since the old one is gone. Deactivating the whole
    // object ends it just like disabling the component.
    EXPECT_EQ(Audible(FIRE), 1u);
    emitter->gameObject()->SetActive(false);
    EXPECT_EQ(Audible(FIRE), 0u);
}

TEST_F(AudioTest, AnActionControllerPlaysAtItsTransformOnlyWhen3D)
{
    // Where the event name is empty, the call by name still succeeds but no start is recorded.
    struct ActionCase
    {
        const char* fields;
        bool plays;
        bool hasPosition;
    };
    const ActionCase cases[] = {
        {R"({"m_eventName": "event:/Sounds/UI/Button Generic", "m_is3DAudio": true})", true, true},
        {R"({"m_eventName": "event:/Sounds/UI/Button Generic", "m_is3DAudio": false})", true, false},
        {R"({"m_eventName": "", "m_is3DAudio": true})", false, false},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.fields);
        auto* controller =
            MakeAuthored<Vexmoor::ActionAudioController>("Action", c.fields, {0.0f, 3.0f, 0.0f});
        controller->gameObject()->SetActive(true);
        // Cleared after the activation, so that the starts counted below come from the Play call
        // alone.
        audio().ClearRecord();
        // Scene events call it by name.
        ASSERT_TRUE(engine::TypeRegistry::Global().Invoke(*controller, "Play"));
        std::vector<engine::AudioRecordEntry> starts = Starts();
        ASSERT_EQ(starts.size(), c.plays ? 1u : 0u);
        if (!c.plays) continue;
        // A controller that is not 3D starts its event with no position at all, rather than with a
        // position of zero.
        EXPECT_EQ(starts[0].hasPosition, c.hasPosition);
        if (c.hasPosition) {
            EXPECT_EQ(starts[0].position, engine::Vector3(0.0f, 3.0f, 0.0f));
        }
    }
}

// The flags are tried in a fixed order: cemetery, subway, city. With all three set the cemetery
// wins, and with the last two the subway does.
TEST_F(AudioTest, TheSelectorStartsTheFirstAmbienceSetAndStopsItWithItsScene)
{
    struct SelectorCase
    {
        const char* fields;
        std::string_view ambience; // empty: none
    };
    const SelectorCase cases[] = {
        {R"({"cementeryOutside": true, "subway": true, "city": true})", CEMENTERY},
        {R"({"subway": true, "city": true})", SUBWAY},
        {R"({"city": true})", CITY},
        {R"({})", {}},
    };
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(c.fields);
        // The case without an ambience compares the full list of log messages, so messages from
        // earlier cases have to go.
        h.log().Clear();
        auto* selector = MakeAuthored<Vexmoor::SoundAmbienceSelector>("Level", c.fields);
        selector->gameObject()->SetActive(true);
        EXPECT_EQ(audio().InstanceCount(), 0u); // chosen at the start pass
        h.Step();
        if (c.ambience.empty()) {
            EXPECT_EQ(audio().InstanceCount(), 0u);
            EXPECT_EQ(h.log().messages(engine::LogType::Log),
                      std::vector<std::string>{"Sound Ambience no tiene seleccionado ningún ambiente!"});
        } else {
            EXPECT_EQ(Audible(c.ambience), 1u);
            // Together with the line above, this shows that the chosen ambience is the single live
            // instance and no lower-ranked one was started as well.
            EXPECT_EQ(audio().InstanceCount(), 1u);
        }
        engine::Destroy(selector->gameObject());
        // Destroy takes effect during the step, and the selector has to stop its ambience then. An
        // instance left over would also spoil the count of the next case.
        h.Step();
        EXPECT_EQ(audio().InstanceCount(), 0u);
    }

    // Destroyed after the audio manager: nothing to stop, nothing fails.
    auto* selector = MakeAuthored<Vexmoor::SoundAmbienceSelector>("Level", R"({"city": true})");
    selector->gameObject()->SetActive(true);
    h.Step();
    // The managers go first, so the selector's own clean-up runs when there is no audio manager
    // left to ask.
    engine::DestroyImmediate(managers);
    engine::DestroyImmediate(selector->gameObject());
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);
}

TEST_F(AudioTest, TheChangerFlipsTheAmbienceStateWhenThePlayerEnters)
{
    engine::GameObject* zone = engine::GameObject::Create("Zone");
    zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* changer = zone->AddComponent<Vexmoor::SoundAmbienceChanger>();
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->AddComponent<PlayerController>();
    auto* playerCollider = player->AddComponent<engine::BoxCollider>();
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    auto* crateCollider = crate->AddComponent<engine::BoxCollider>();

    // An ambience must be playing first, because the state is read from a parameter of this event
    // instance.
    manager->SetAmbience("City");
    engine::EventInstance city = LastStarted(CITY);
    auto state = [&] {
        // Starting at -1 keeps a failed read apart from the two real states, 0 and 1.
        float value = -1.0f;
        city.GetParameter("State", value);
        return value;
    };
    struct Entry
    {
        engine::Collider* who;
        float state;
    };
    // The player's first entry sets 1, the crate leaves it at 1, the player's second entry sets it
    // back to 0 and the third gives 1 again. An entry flips the state, so leaving the zone has no
    // part in it.
    const Entry entries[] = {
        {playerCollider, 1.0f}, {crateCollider, 1.0f}, {playerCollider, 0.0f}, {playerCollider, 1.0f}};
    for (const Entry& e : entries) {
        // The handler is called directly with a collider, so no physics step is needed to produce
        // the overlap.
        changer->OnZoneEnter(*e.who);
        EXPECT_EQ(state(), e.state);
        EXPECT_EQ(changer->state(), static_cast<int>(e.state));
    }
}

TEST_F(AudioTest, ASoundTriggerFollowsItsSceneEvents)
{
    constexpr std::string_view FIRE = "event:/Sounds/Ambient/Fire";
    engine::GameObject* object = engine::GameObject::Create("Trigger");
    object->transform()->SetPosition({2.0f, 0.0f, 2.0f});
    auto* trigger = object->AddComponent<Vexmoor::SoundTrigger>();
    const engine::TypeRegistry& registry = engine::TypeRegistry::Global();

    engine::MethodArgument path;
    // The kind tells the registry which field of the argument holds the value; here it is the
    // string with the event path.
    path.kind = engine::MethodArgument::Kind::String;
    path.stringValue = std::string(FIRE);
    ASSERT_TRUE(registry.Invoke(*trigger, "SoundStart", path));
    engine::EventInstance sound = LastStarted(FIRE);
    EXPECT_EQ(sound.attributes3D().position, engine::Vector3(2.0f, 0.0f, 2.0f));

    object->transform()->SetPosition({0.0f, 0.0f, 9.0f});
    // The test runs no frame after moving the object; the sound takes the new place through this
    // call.
    ASSERT_TRUE(registry.Invoke(*trigger, "UpdateSoundPosition"));
    EXPECT_EQ(sound.attributes3D().position, engine::Vector3(0.0f, 0.0f, 9.0f));

    ASSERT_TRUE(registry.Invoke(*trigger, "SoundFinish"));
    // Finishing releases the instance, so the handle turns invalid and the live count returns to
    // zero.
    EXPECT_FALSE(sound.isValid());
    EXPECT_EQ(audio().InstanceCount(), 0u);
}

} // namespace
