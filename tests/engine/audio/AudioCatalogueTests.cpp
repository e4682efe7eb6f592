/*
 * Feeds JSON to AudioCatalogue, as text or from disk, and checks what it parses, what it fills in
 * by default and how it refuses bad content. One test reads a small valid catalogue field by
 * field; a table of broken ones then drives a parameterized test that checks the message names the
 * source and the field. The remaining tests go through FromFile, first with a missing and a
 * malformed file in the temporary directory, then with the sample catalogue. That last one needs
 * VEX_SOURCE_DIR to be set or the working directory to be the source root.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioCatalogue.h"

namespace engine {
namespace {

std::filesystem::path SourceDir()
{
    // getenv returns null for an unset variable, and a path must not be built from a null pointer,
    // so the fallback is chosen before any path is made.
    const char* dir = std::getenv("VEX_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

TEST(AudioCatalogue, ReadsEventsBusesBanksAndDefaults)
{
    // The first bus is listed before its parent, "Pitch" has no default, and the second event sets
    // just its path and length. One text thus covers parents declared late and the values used for
    // absent fields.
    AudioCatalogue catalogue = AudioCatalogue::FromText(R"({
        "banks": ["Master", "Sfx"],
        "buses": ["Bus:/Volume/Sfx", "Bus:/Volume"],
        "events": [
            {"path": "event:/Loop", "length": 2, "looping": true, "is3D": true, "fadeOut": 0.5,
             "bus": "Bus:/Volume/Sfx",
             "parameters": [{"name": "Loop", "min": 0, "max": 1, "default": 1}, {"name": "Pitch", "min": -2, "max": 2}]},
            {"path": "event:/Plain", "length": 0.25}
        ]})");

    EXPECT_EQ(catalogue.banks(), (std::vector<std::string>{"Master", "Sfx"}));
    EXPECT_TRUE(catalogue.HasBank("Sfx"));
    EXPECT_FALSE(catalogue.HasBank("Music"));

    // The master bus comes first; parents may be listed after their children.
    ASSERT_EQ(catalogue.buses().size(), 3u);
    // Two buses are declared but three are held: the catalogue adds the master "Bus:/" itself and
    // gives it index 0.
    EXPECT_EQ(catalogue.buses()[0], "Bus:/");
    int sfx = catalogue.FindBus("Bus:/Volume/Sfx");
    int volume = catalogue.FindBus("Bus:/Volume");
    // Parents are indices as well. Sfx leads to Volume, Volume to the master at 0, and the master
    // has no parent, which reads as -1, the same value FindBus gives for an unknown path.
    EXPECT_EQ(catalogue.ParentBus(sfx), volume);
    EXPECT_EQ(catalogue.ParentBus(volume), 0);
    EXPECT_EQ(catalogue.ParentBus(0), -1);
    EXPECT_EQ(catalogue.FindBus("Bus:/Music"), -1);

    const EventDescription* loop = catalogue.FindEvent("event:/Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_FLOAT_EQ(loop->length, 2.0f);
    EXPECT_TRUE(loop->looping);
    EXPECT_TRUE(loop->is3D);
    EXPECT_FLOAT_EQ(loop->fadeOut, 0.5f);
    EXPECT_EQ(loop->bus, "Bus:/Volume/Sfx");
    ASSERT_EQ(loop->parameters.size(), 2u);
    EXPECT_FLOAT_EQ(loop->FindParameter("Loop")->defaultValue, 1.0f);
    const ParameterDescription* pitch = loop->FindParameter("Pitch");
    ASSERT_NE(pitch, nullptr);
    EXPECT_FLOAT_EQ(pitch->minimum, -2.0f);
    EXPECT_FLOAT_EQ(pitch->maximum, 2.0f);
    EXPECT_FLOAT_EQ(pitch->defaultValue, -2.0f); // no default: the minimum
    // Parameter names are matched with case, so "loop" does not find "Loop".
    EXPECT_EQ(loop->FindParameter("loop"), nullptr);

    const EventDescription* plain = catalogue.FindEvent("event:/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->looping);
    EXPECT_FALSE(plain->is3D);
    // An event that names no fade or bus gets a fade of 0.1 s and is routed to the master bus.
    EXPECT_FLOAT_EQ(plain->fadeOut, 0.1f);
    EXPECT_EQ(plain->bus, "Bus:/");
    EXPECT_TRUE(plain->parameters.empty());
    EXPECT_EQ(catalogue.FindEvent("event:/Missing"), nullptr);
}

// One malformed catalogue and the error it must cause. The pointers refer to string literals,
// which live for the whole run, so the cases can be copied freely when the suite is instantiated.
struct ContentErrorCase
{
    // Becomes the last part of the generated test name, so it must be unique in the table and use
    // just letters, digits and underscores.
    const char* name;
    const char* text;
    const char* expected; // follows "test.json: " in the message
};

// Each text breaks one rule, so its message can be tied to that rule. Two large numbers fail at
// different stages: 1e999 exceeds a double and is refused while parsing, at column 44, where the
// number starts when counting from 1. 1e300 fits a double but not a float, so it parses and is
// then refused as a length. Array indices in messages count from 0: a repeated second event is
// reported as events[1].
const ContentErrorCase CONTENT_ERRORS[] = {
    {"BrokenJson", R"({"events": [)", "not valid JSON"},
    {"NumberTooLargeForADouble", R"({"events": [{"path": "event:/A", "length": 1e999}]})",
     "not valid JSON: line 1, column 44: the number 1e999 is too large"},
    {"RootNotObject", R"([1, 2])", "catalogue: must be an object"},
    {"UnknownTopField", R"({"event": []})", "event: is not a field of the catalogue"},
    {"EventsNotArray", R"({"events": {}})", "events: must be an array"},
    {"EventNotObject", R"({"events": [3]})", "events[0]: must be an object"},
    {"MissingPath", R"({"events": [{"length": 1}]})", "events[0].path: is missing"},
    {"PathNotString", R"({"events": [{"path": 5, "length": 1}]})", "events[0].path: must be a string"},
    {"PathWithoutPrefix", R"({"events": [{"path": "Sounds/UI", "length": 1}]})",
     "events[0].path: \"Sounds/UI\" must be an event path"},
    {"DuplicatePath", R"({"events": [{"path": "event:/A", "length": 1}, {"path": "event:/A", "length": 1}]})",
     "events[1].path: repeats the event \"event:/A\""},
    {"MissingLength", R"({"events": [{"path": "event:/A"}]})", "events[0].length: is missing"},
    {"LengthNotNumber", R"({"events": [{"path": "event:/A", "length": "1"}]})",
     "events[0].length: must be a number"},
    {"NegativeLength", R"({"events": [{"path": "event:/A", "length": -1}]})",
     "events[0].length: must not be negative"},
    {"HugeLength", R"({"events": [{"path": "event:/A", "length": 1e300}]})",
     "events[0].length: must be a finite number"},
    {"LoopingNotBool", R"({"events": [{"path": "event:/A", "length": 1, "looping": 1}]})",
     "events[0].looping: must be true or false"},
    {"NegativeFade", R"({"events": [{"path": "event:/A", "length": 1, "fadeOut": -0.1}]})",
     "events[0].fadeOut: must not be negative"},
    {"UnknownBus", R"({"events": [{"path": "event:/A", "length": 1, "bus": "Bus:/Sfx"}]})",
     "events[0].bus: names the bus \"Bus:/Sfx\", which is not declared"},
    {"UnknownEventField", R"({"events": [{"path": "event:/A", "length": 1, "volume": 1}]})",
     "events[0].volume: is not a field of events[0]"},
    {"BankNotString", R"({"banks": [""]})", "banks[0]: must be a non-empty string"},
    {"DuplicateBank", R"({"banks": ["Master", "Master"]})", "banks[1]: repeats the bank \"Master\""},
    {"BusOutsideMaster", R"({"buses": ["Volume"]})",
     "buses[0]: \"Volume\" must be a bus path below \"Bus:/\""},
    {"BusTrailingSlash", R"({"buses": ["Bus:/Volume/"]})", "buses[0]: \"Bus:/Volume/\" must be a bus path"},
    {"DuplicateBus", R"({"buses": ["Bus:/Volume", "Bus:/Volume"]})",
     "buses[1]: repeats the bus \"Bus:/Volume\""},
    {"MissingParentBus", R"({"buses": ["Bus:/Volume/Sfx"]})",
     "buses[0]: the parent bus \"Bus:/Volume\" of \"Bus:/Volume/Sfx\" is not declared"},
    {"ParameterWithoutName",
     R"({"events": [{"path": "event:/A", "length": 1, "parameters": [{"min": 0, "max": 1}]}]})",
     "events[0].parameters[0].name: is missing"},
    {"ParameterMinAboveMax",
     R"({"events": [{"path": "event:/A", "length": 1, "parameters": [{"name": "P", "min": 2, "max": 1}]}]})",
     "events[0].parameters[0].min: must not be greater than max"},
    {"ParameterDefaultOutside",
     R"({"events": [{"path": "event:/A", "length": 1, "parameters": [{"name": "P", "min": 0, "max": 1, "default": 3}]}]})",
     "events[0].parameters[0].default: must lie between min and max"},
    {"DuplicateParameter",
     R"({"events": [{"path": "event:/A", "length": 1, "parameters": [{"name": "P", "min": 0, "max": 1}, {"name": "P", "min": 0, "max": 1}]}]})",
     "events[0].parameters[1].name: repeats the parameter \"P\""},
    {"UnknownParameterField",
     R"({"events": [{"path": "event:/A", "length": 1, "parameters": [{"name": "P", "min": 0, "max": 1, "step": 1}]}]})",
     "events[0].parameters[0].step: is not a field of events[0].parameters[0]"},
};

// Has no members because GetParam supplies the data; it gives the test body and the instantiation
// below a common suite name.
class AudioCatalogueContentError : public testing::TestWithParam<ContentErrorCase>
{
};

TEST_P(AudioCatalogueContentError, NamesTheSourceAndTheField)
{
    const ContentErrorCase& errorCase = GetParam();
    // FAIL returns from the test when the text is accepted. An exception of another type is not
    // caught here, and GoogleTest reports that as a failure too.
    try {
        AudioCatalogue::FromText(errorCase.text, "test.json");
        FAIL() << "no error for " << errorCase.text;
    } catch (const AudioContentException& error) {
        std::string message = error.what();
        // Searching backwards from position 0 can match just at the very start, so this is a
        // prefix test. "not valid JSON" passes whatever detail follows it, but anything in front
        // of "test.json: " fails.
        EXPECT_EQ(message.rfind(std::string("test.json: ") + errorCase.expected, 0), 0u) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioCatalogueContentError, testing::ValuesIn(CONTENT_ERRORS),
                         [](const testing::TestParamInfo<ContentErrorCase>& info) {
                             // Uses the case's own name in place of the default running number, so
                             // a failing case can be found and filtered by name.
                             return info.param.name;
                         });

TEST(AudioCatalogue, FileErrorsNameTheFile)
{
    std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "vex-audio-no-such-catalogue.json";
    // The inner catch checks the message and then rethrows, so that EXPECT_THROW still sees the
    // exception and can check its type.
    EXPECT_THROW(
        {
            try {
                AudioCatalogue::FromFile(missing);
            } catch (const AudioContentException& error) {
                EXPECT_NE(std::string(error.what()).find(missing.string() + ": "), std::string::npos)
                    << error.what();
                throw;
            }
        },
        AudioContentException);

    std::filesystem::path broken = std::filesystem::temp_directory_path() / "vex-audio-broken-catalogue.json";
    {
        // The stream lives in its own block, so its destructor flushes and closes the file before
        // FromFile opens it.
        std::ofstream file(broken);
        // This is valid JSON with a value of the wrong type, so the error comes from the content
        // checks and not from the parser.
        file << R"({"events": [{"path": "event:/A", "length": true}]})";
    }
    try {
        AudioCatalogue::FromFile(broken);
        FAIL() << "no error";
    } catch (const AudioContentException& error) {
        // The message is compared whole: the file's path stands where FromText puts the source
        // name it was given.
        EXPECT_EQ(std::string(error.what()), broken.string() + ": events[0].length: must be a number");
    }
    std::filesystem::remove(broken);
}

TEST(AudioCatalogue, SamplePackHoldsTheGamesPathsAndBuses)
{
    AudioCatalogue catalogue = AudioCatalogue::FromFile(SourceDir() / "content/audio/events.catalogue.json");

    // FindBus gives -1 for an unknown path while 0 is a valid index, hence the test for zero or
    // more.
    for (const char* bus : {"Bus:/Volume", "Bus:/Volume/Sfx"})
        EXPECT_GE(catalogue.FindBus(bus), 0) << bus;
    const char* const paths[] = {
        "event:/Music/Main Theme",
        "event:/Sounds/UI/Button Generic",
        "event:/Sounds/UI/Button Volume",
        "event:/Sounds/UI/Button Buy",
        "event:/Sounds/UI/Counter Rewards",
        "event:/Sounds/UI/Typing Sound",
        "event:/Sounds/Weapons/Ammo Missing",
        "event:/Sounds/Weapons/Weapon Change",
        "event:/Sounds/Weapons/7-M4/ShootLoopSilenced",
        "event:/Sounds/Weapons/7-M4/ShootTail",
        "event:/Sounds/Weapons/7-M4/Grenade Explosion",
        "event:/Sounds/Weapons/20-AWM/Zoom",
        "event:/Sounds/Player/Damage Impact",
        "event:/Sounds/Player/Damage Player",
        "event:/Sounds/Enemies/Zombie Police/Death Shield",
        "event:/Sounds/Enemies/Civil Soldier/M4/Reload",
        "event:/Sounds/Enemies/Civil Soldier/Shotgun/Shoot",
        "event:/Sounds/Ambient/Level Ambience/Cementery",
    };
    // EXPECT lets the loop go on after a failure, so one run lists all the paths that are absent.
    for (const char* path : paths)
        EXPECT_NE(catalogue.FindEvent(path), nullptr) << path;

    const EventDescription* loop = catalogue.FindEvent("event:/Sounds/Weapons/8-AK47/ShootLoop");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->looping);
    const EventDescription* ambience = catalogue.FindEvent("event:/Sounds/Ambient/Level Ambience/City");
    ASSERT_NE(ambience, nullptr);
    ASSERT_NE(ambience->FindParameter("State"), nullptr);
    EXPECT_EQ(catalogue.FindEvent("event:/Music/Main Theme")->bus, "Bus:/Volume/Music");
}

} // namespace
} // namespace engine
