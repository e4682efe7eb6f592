// vexmoor: runs the game headless on the sample content. Until the menus exist it boots the game from
// its first scene (the services' start-up: the saved game continued, or a new game), starts a sample
// level directly and plays it by a scripted driver over the engine's input, printing the level's
// events, and ends with the level's result, its rewards saved, and the score.

#include <fmt/format.h>

#include <variant>

#include "app/vexmoor/App.h"
#include "app/vexmoor/Launcher.h"
#include "engine/core/HeapPages.h"

int main(int argc, char** argv)
{
    // The crowd's objects on large pages, before the heap fills.
    engine::UseLargeHeapPages();
    using Vexmoor::Launcher;
    std::variant<Vexmoor::LaunchOptions, Launcher::Stop> parsed = Launcher::ParseArguments(argc, argv);
    if (const auto* stop = std::get_if<Launcher::Stop>(&parsed)) {
        if (stop->status == 0)
            fmt::print("{}", stop->message);
        else
            fmt::print(stderr, "vexmoor: {}\n", stop->message);
        return stop->status;
    }
    vexmoor::App app(std::get<Vexmoor::LaunchOptions>(parsed));
    return app.Run();
}
