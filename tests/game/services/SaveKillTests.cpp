#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/JsonRecord.h"
#include "tests/game/services/SaveTestSupport.h"

namespace {

using savetest::SLOT;
using Vexmoor::Data::InternalGameData;
using Vexmoor::Services::Local::LocalSaveGames;

constexpr int ROUNDS = 24;
constexpr int MAX_SAVES_PER_CHILD = 400;

// Saves snapshot after snapshot (each holding its number as the coins) and reports each one that
// completed through the pipe, until it is killed. Never returns.
[[noreturn]] void SaveUntilKilled(LocalSaveGames& files, InternalGameData document, int first, int report)
{
    int status = 0;
    try {
        for (int number = first; number < first + MAX_SAVES_PER_CHILD; ++number) {
            document.player.money.Set(number);
            if (!files.SaveNow(SLOT, "Save Game", engine::JsonRecord::Write(document, true), {})) {
                status = 3;
                break;
            }
            if (::write(report, &number, sizeof number) != sizeof number) {
                status = 4;
                break;
            }
        }
    } catch (...) {
        status = 2;
    }
    ::_exit(status);
}

class SaveKill : public savetest::SaveTest
{
};

TEST_F(SaveKill, AKillDuringRepeatedSavesLeavesTheLastCompletedSnapshotOrTheOneBefore)
{
    InternalGameData document = engine::JsonRecord::Parse<InternalGameData>(
        datatest::ReadSourceFile("tests/game/data/fixtures/rich.json"));
    std::mt19937 random(20240611);
    int next = 1;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        // Each child is a new run of the game: its back end knows nothing of the files yet.
        auto* files = engine::GameObject::Create("Run")->AddComponent<LocalSaveGames>();
        files->SetSecurity(security);
        files->SetSaveFiles({SLOT});

        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            SaveUntilKilled(*files, document, next, pipe[1]);
        }
        ::close(pipe[1]);

        // Let it complete a few saves, then kill it after a random spin, somewhere inside the next one.
        int last = next - 1;
        const int reports = std::uniform_int_distribution<int>(1, 5)(random);
        for (int i = 0; i < reports; ++i)
            ASSERT_EQ(::read(pipe[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        volatile std::uint64_t spin = 0;
        const std::uint64_t spins = std::uniform_int_distribution<std::uint64_t>(0, 12'000'000)(random);
        while (spin < spins)
            spin = spin + 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own with " << WEXITSTATUS(status);
        int reported = 0;
        while (::read(pipe[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
            last = reported;
        ::close(pipe[0]);

        // The next run reads what the kill left.
        auto* reader = engine::GameObject::Create("Reader")->AddComponent<LocalSaveGames>();
        reader->SetSecurity(security);
        reader->SetSaveFiles({SLOT});
        auto* loaded = engine::GameObject::Create("Game")->AddComponent<Vexmoor::Data::GameData>();
        reader->StartRoutine(reader->Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(loaded)));
        h.Steps(3);
        ASSERT_TRUE(loaded->IsLoaded());
        const int money = loaded->Player().Money();
        EXPECT_GE(money, last - 1);
        EXPECT_LE(money, last + 1) << "at most the snapshot being written, once its file was in place";
        EXPECT_EQ(loaded->data().weapons.size(), document.weapons.size()) << "a whole document";
        next = money + 1;
    }
}

} // namespace
