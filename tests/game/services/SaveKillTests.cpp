#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/Files.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PreferencesSystem.h"
#include "engine/storage/StorageFaults.h"
#include "tests/game/services/SaveTestSupport.h"

namespace {

using savetest::SLOT;
using Vexmoor::Data::InternalGameData;
using Vexmoor::Services::Local::LocalSaveGames;

constexpr int ROUNDS = 24;
constexpr int MAX_SAVES_PER_CHILD = 400;
// Saves that fail (the folder's fault is on) take little time: a child that is not killed within this
// many stops on its own, and the test fails.
constexpr int MAX_FAILING_SAVES_PER_CHILD = 200000;

// What the folder does while a run saves and is killed: nothing, or it turns read-only or full once
// the run completed some saves.
struct KillCase
{
    const char* what;
    std::optional<engine::StorageFault> fault;
};

const KillCase KILL_CASES[] = {
    {"a writable folder", std::nullopt},
    {"a folder that turns read-only", engine::StorageFault::ReadOnly},
    {"a disk that fills up", engine::StorageFault::Full},
};

// Saves snapshot after snapshot (each holding its number as the coins) and reports each one that
// completed through the pipe, until it is killed. With a fault, the fault is turned on after `beforeFault`
// completed saves, and the saves go on failing. Never returns.
[[noreturn]] void SaveUntilKilled(LocalSaveGames& files, InternalGameData document, int first, int report,
                                  const KillCase& kill, int beforeFault, const std::filesystem::path& folder)
{
    int status = 0;
    try {
        for (int number = first; number < first + MAX_SAVES_PER_CHILD; ++number) {
            if (kill.fault && number == first + beforeFault) {
                engine::StorageFaults::Set(folder, *kill.fault);
                for (int failing = 0; failing < MAX_FAILING_SAVES_PER_CHILD; ++failing) {
                    document.player.money.Set(number + failing);
                    if (files.SaveNow(SLOT, "Save Game", engine::JsonRecord::Write(document, true), {})) {
                        status = 5;
                        break;
                    }
                }
                break;
            }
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

// A child process that runs `work` (which ends it) with the write end of a pipe for its reports; the
// parent gets its id and the read end, or -1 for the id when it could not be made.
struct Child
{
    pid_t pid = -1;
    int reports = -1;
};

Child StartChild(const std::function<void(int reports)>& work)
{
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(pipe[0]);
        work(pipe[1]);
        ::_exit(0);
    }
    ::close(pipe[1]);
    return {pid, pipe[0]};
}

// Waits for the child's first `reports` reports, then kills it after `spins` turns of a busy loop and
// answers the last number it reported (`last` when none came); nothing when a report is missing or the
// child had ended on its own.
std::optional<int> KillAfterSpins(const Child& child, int reports, std::uint64_t spins, int last)
{
    for (int i = 0; i < reports; ++i)
        if (::read(child.reports, &last, sizeof last) != static_cast<ssize_t>(sizeof last)) {
            ADD_FAILURE() << "the child reported " << i << " saves, not " << reports;
            break;
        }
    volatile std::uint64_t spin = 0;
    while (spin < spins)
        spin = spin + 1;
    ::kill(child.pid, SIGKILL);
    int status = 0;
    if (::waitpid(child.pid, &status, 0) != child.pid || !WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child ended on its own with " << WEXITSTATUS(status);
        return std::nullopt;
    }
    int reported = 0;
    while (::read(child.reports, &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
        last = reported;
    ::close(child.reports);
    return last;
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
    for (const KillCase& kill : KILL_CASES) {
        for (int round = 0; round < ROUNDS; ++round) {
            SCOPED_TRACE(std::string(kill.what) + ", round " + std::to_string(round));
            // Each child is a new run of the game: its back end knows nothing of the files yet.
            auto* files = engine::GameObject::Create("Run")->AddComponent<LocalSaveGames>();
            files->SetSecurity(security);
            files->SetSaveFiles({SLOT});
            const int reports = std::uniform_int_distribution<int>(1, 5)(random);

            const Child child = StartChild([&](int report) {
                SaveUntilKilled(*files, document, next, report, kill, reports, h.dataFolder());
            });
            ASSERT_GE(child.pid, 0);

            // Let it complete a few saves, then kill it after a random spin, somewhere inside the next
            // one (with a fault: inside the failing ones).
            const std::optional<int> killed =
                KillAfterSpins(child, reports,
                               std::uniform_int_distribution<std::uint64_t>(0, 12'000'000)(random), next - 1);
            ASSERT_TRUE(killed);
            const int last = *killed;

            // The next run reads what the kill left.
            auto* reader = engine::GameObject::Create("Reader")->AddComponent<LocalSaveGames>();
            reader->SetSecurity(security);
            reader->SetSaveFiles({SLOT});
            auto* loaded = engine::GameObject::Create("Game")->AddComponent<Vexmoor::Data::GameData>();
            reader->StartRoutine(reader->Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(loaded)));
            h.Steps(3);
            ASSERT_TRUE(loaded->IsLoaded());
            const int money = loaded->Player().Money();
            if (kill.fault) {
                EXPECT_EQ(money, last) << "a failing save leaves the last completed snapshot";
            } else {
                EXPECT_GE(money, last - 1);
                EXPECT_LE(money, last + 1)
                    << "at most the snapshot being written, once its file was in place";
            }
            EXPECT_EQ(loaded->data().weapons.size(), document.weapons.size()) << "a whole document";
            next = money + 1;
        }
    }
}

// Each round damages the store in its own way (the round's number in its bytes), and a run starts on it.
std::string DamagedStore(int round)
{
    return "damaged preference store of round " + std::to_string(round) + std::string(4000, '#');
}

TEST(SaveKillPreferences, AKillWhileADamagedStoreIsKeptAsideLosesNoneOfItAndTheNextStartGetsAStore)
{
    engine::testing::Harness h;
    const std::filesystem::path file = h.dataFolder() / engine::PreferencesSystem::PREFERENCES_FILE_NAME;
    std::mt19937 random(20240612);
    int next = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        // Run after run on a store damaged before each: each keeps it aside and starts a fresh one.
        const Child child = StartChild([&](int report) {
            int status = 0;
            try {
                for (int number = next; number < next + MAX_SAVES_PER_CHILD; ++number) {
                    engine::Files::WriteAllText(file, DamagedStore(number));
                    if (::write(report, &number, sizeof number) != sizeof number) status = 4;
                    engine::PreferencesSystem system(h.runtime());
                    system.store().SetInt("round", number);
                    if (!system.Save()) status = 3;
                    if (status != 0) break;
                }
            } catch (...) {
                status = 2;
            }
            ::_exit(status);
        });
        ASSERT_GE(child.pid, 0);
        const std::optional<int> killed = KillAfterSpins(
            child, 1, std::uniform_int_distribution<std::uint64_t>(0, 4'000'000)(random), next - 1);
        ASSERT_TRUE(killed);
        const int last = *killed;

        // The next start always gets a store that saves, and every damaged store is still somewhere.
        {
            engine::PreferencesSystem system(h.runtime());
            EXPECT_TRUE(system.store().writable());
            system.store().SetInt("checked", round);
            EXPECT_TRUE(system.Save());
        }
        std::set<std::string> kept;
        for (const std::filesystem::path& entry : engine::Files::List(h.dataFolder()))
            if (entry.filename().string().starts_with("preferences-unreadable-"))
                kept.insert(*engine::Files::ReadAllText(entry));
        for (int number = 0; number <= last; ++number)
            EXPECT_EQ(kept.count(DamagedStore(number)), 1u) << "the store damaged before run " << number;
        next = last + 1;
    }
}

} // namespace
