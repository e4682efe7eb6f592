/*
 * Checks the Files functions against real folders on disk, from plain reads and writes to
 * failures, killed writers and parallel threads. Every test works in its own TempFolder and
 * examines it through the files API, which hides temporary files, or through a plain directory
 * walk, which does not. The crash tests fork a writer that sends a byte down a pipe before each
 * write, so that the parent knows when to kill it and can look at what is left. Temporary names
 * carry a process id, so helpers supply the id of a process that runs or of one that has ended.
 */
#include "engine/storage/Files.h"
#include "engine/storage/IOError.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using storage_test::TempFolder;

// Counts what the directory really holds, temporaries included, which Files::List would leave out.
// A subfolder counts as one entry, as the walk does not descend.
std::size_t CountEntries(const std::filesystem::path& dir)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}

// A missing file is an answer and not an error: reads give nullopt, even when the parent folders
// do not exist either.
TEST(FilesTest, MissingFilesReadAsNothing)
{
    const TempFolder dir;
    EXPECT_EQ(Files::ReadAllText(dir / "none.txt"), std::nullopt);
    EXPECT_EQ(Files::ReadAllBytes(dir / "no" / "such" / "folder.bin"), std::nullopt);
    EXPECT_FALSE(Files::Exists(dir / "none.txt"));
}

TEST(FilesTest, WritesCreateFoldersReplaceWholeAndLeaveNoTemporaryFile)
{
    const TempFolder dir;
    const std::filesystem::path path = dir / "a" / "b" / "save.qsave";
    // The explicit length of 12 keeps the NUL in the middle and what follows it; without it the
    // string would end after the sixth byte.
    const std::string text = std::string("Gr\xc3\xa9ta\0tail\n", 12);

    Files::WriteAllText(path, text);
    EXPECT_EQ(Files::ReadAllText(path), text);

    std::vector<std::uint8_t> bytes;
    // Counts down from 255 to 0, so every byte value passes through the file once.
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(255 - i));
    Files::WriteAllBytes(path, bytes);
    EXPECT_EQ(Files::ReadAllBytes(path), bytes);

    // A shorter write leaves no tail of the longer one.
    Files::WriteAllText(path, "ok");
    EXPECT_EQ(Files::ReadAllText(path), "ok");
    Files::WriteAllText(path, "");
    EXPECT_EQ(Files::ReadAllText(path), "");

    // Four writes to the same path leave one entry, save.qsave itself, with no temporary beside
    // it.
    EXPECT_EQ(CountEntries(path.parent_path()), 1u);
}

// Delete has three outcomes: true when it removed a file, false when there was none, and IOError
// for a folder.
TEST(FilesTest, ExistsAndDeleteConcernFilesOnly)
{
    const TempFolder dir;
    const std::filesystem::path path = dir / "x.txt";
    Files::WriteAllText(path, "x");
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_FALSE(Files::Delete(path));

    std::filesystem::create_directory(dir / "folder");
    EXPECT_FALSE(Files::Exists(dir / "folder"));
    // The folder is empty, so a plain std::filesystem::remove would succeed here; Delete has to
    // refuse it by its type.
    EXPECT_THROW(Files::Delete(dir / "folder"), IOError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST(FilesTest, ListGivesFilesSortedByNameFilteredByExtension)
{
    const TempFolder dir;
    for (const char* name : {"b.qsave", "a.qsave", "c.txt", "a.qsave.bak", "Z.qsave"}) {
        Files::WriteAllText(dir / name, name);
    }
    // Its name ends in .qsave too, so it would show up in the lists below if folders were not
    // skipped.
    std::filesystem::create_directory(dir / "d.qsave");

    using Paths = std::vector<std::filesystem::path>;
    // Order is by byte value, not by alphabet: 'Z' (0x5A) comes before 'a' (0x61). a.qsave.bak is
    // absent because its extension is .bak.
    const Paths saves{dir / "Z.qsave", dir / "a.qsave", dir / "b.qsave"};
    EXPECT_EQ(Files::List(dir.path(), ".qsave"), saves);
    // The extension may be given with or without its dot.
    EXPECT_EQ(Files::List(dir.path(), "qsave"), saves);
    EXPECT_EQ(Files::List(dir.path()),
              (Paths{dir / "Z.qsave", dir / "a.qsave", dir / "a.qsave.bak", dir / "b.qsave", dir / "c.txt"}));
    // A missing folder lists as empty, in line with reads of missing files.
    EXPECT_TRUE(Files::List(dir / "missing").empty());
}

TEST(FilesTest, MoveReplacesTheTargetInOneStepAndNamesBothPathsWhenItFails)
{
    const TempFolder dir;
    Files::WriteAllText(dir / "slot.qsave", "new");
    Files::WriteAllText(dir / "slot.qsave.bak", "old");
    // The target exists already, so this has to replace it: afterwards the backup holds the new
    // text and the source name is gone.
    Files::Move(dir / "slot.qsave", dir / "slot.qsave.bak");
    EXPECT_FALSE(Files::Exists(dir / "slot.qsave"));
    EXPECT_EQ(Files::ReadAllText(dir / "slot.qsave.bak"), "new");
    try {
        // The source went away with the move above, so this one must fail. The error's path() is
        // the source, while its text quotes source and target.
        Files::Move(dir / "slot.qsave", dir / "other");
        ADD_FAILURE() << "moved a missing file";
    } catch (const IOError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("slot.qsave' to '"), std::string::npos) << message;
        EXPECT_NE(message.find("other'"), std::string::npos) << message;
        EXPECT_EQ(error.path(), dir / "slot.qsave");
    }
}

TEST(FilesTest, AStampChangesWhenTheFileIsReplacedAndStaysWhileItIsNot)
{
    const TempFolder dir;
    EXPECT_EQ(Files::Stamp(dir / "none"), std::nullopt);
    std::filesystem::create_directories(dir / "folder");
    EXPECT_EQ(Files::Stamp(dir / "folder"), std::nullopt) << "only regular files have stamps";
    Files::WriteAllText(dir / "slot.qsave", "same size");
    const std::optional<FileStamp> first = Files::Stamp(dir / "slot.qsave");
    // Stops the test if there is no stamp, as the next line dereferences it.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 9u);
    EXPECT_EQ(Files::Stamp(dir / "slot.qsave"), first);
    Files::ReadAllText(dir / "slot.qsave");
    EXPECT_EQ(Files::Stamp(dir / "slot.qsave"), first) << "reading changes nothing";
    // Same path and same nine bytes: size and content cannot tell the two files apart, so the
    // stamp has to carry something that changes with the replacement.
    Files::WriteAllText(dir / "slot.qsave", "same size");
    EXPECT_NE(Files::Stamp(dir / "slot.qsave"), first) << "a new file in its place, same content";
    Files::Move(dir / "slot.qsave", dir / "moved");
    EXPECT_EQ(Files::Stamp(dir / "slot.qsave"), std::nullopt);
}

TEST(FilesTest, AppendLineAddsLinesAndCreatesFolders)
{
    const TempFolder dir;
    const std::filesystem::path path = dir / "logs" / "analytics.log";
    Files::AppendLine(path, "first");
    // An empty line adds just its newline, which gives the blank line between first and third.
    Files::AppendLine(path, "");
    Files::AppendLine(path, "third");
    EXPECT_EQ(Files::ReadAllText(path), "first\n\nthird\n");
}

TEST(FilesTest, FailuresThrowIOErrorNamingThePath)
{
    const TempFolder dir;
    Files::WriteAllText(dir / "plain", "not a folder");
    // A regular file stands where a folder is needed, so neither creating the folder nor opening
    // the file can succeed, whatever rights the user has.
    const std::filesystem::path inside = dir / "plain" / "save.qsave";

    // A call that returns normally is recorded as a failure with its path and does not end the
    // test, so the remaining cases still run.
    const auto expectNamed = [](const std::filesystem::path& path, auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error for " << path;
        } catch (const IOError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    };
    expectNamed(inside, [&] { Files::WriteAllText(inside, "x"); });
    expectNamed(inside, [&] { Files::AppendLine(inside, "x"); });
    // Reading a folder differs from reading a missing file: it throws and does not return nullopt.
    expectNamed(dir.path(), [&] { Files::ReadAllText(dir.path()); });
    EXPECT_EQ(Files::ReadAllText(dir / "plain"), "not a folder");
}

// Version v of a 2 MiB document: a header naming v, then bytes that depend on v and the position.
std::string Document(unsigned version)
{
    const std::string header = "version " + std::to_string(version) + "\n";
    // Large, so that a write takes long enough for a kill to land in the middle of it.
    std::string document(2 * 1024 * 1024, '\0');
    std::memcpy(document.data(), header.data(), header.size());
    for (std::size_t i = header.size(); i < document.size(); ++i) {
        // Versions 0 and 1 differ in every byte after their headers: at position 10, right behind
        // the header, version 0 has 'k' and version 1 has 'l'. A file spliced from two neighbours
        // therefore equals neither.
        document[i] = static_cast<char>('a' + (i + version) % 26);
    }
    return document;
}

// Body of the forked writer. It leaves through _exit, since returning would run the rest of the
// test in the child, and a normal exit would run handlers inherited from the parent. Status 2
// means the signal could not be sent, 3 that something threw.
[[noreturn]] void WriteVersionsForever(const std::filesystem::path& path, int signalFd)
{
    try {
        for (unsigned version = 1;; ++version) {
            // Built before the tick, so that little but the write itself lies between the signal
            // and the kill.
            const std::string document = Document(version);
            const char tick = 1;
            if (::write(signalFd, &tick, 1) != 1) ::_exit(2);
            Files::WriteAllText(path, document);
        }
    } catch (...) {
        ::_exit(3);
    }
}

TEST(FilesTest, KillDuringAWriteLeavesTheOldOrTheNewFileNeverAMix)
{
    const TempFolder dir;
    const std::filesystem::path path = dir / "save.qsave";
    Files::WriteAllText(path, Document(0));

    // Versions start at 1 again in each round, on top of the file the last round left. In round 3
    // the parent waits for three ticks, so writes 1 and 2 are complete and the kill falls in the
    // third or later; in round 1 the older file may still be in place.
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Does not return, so the child never reaches the parent's half of the loop.
            WriteVersionsForever(path, fds[1]);
        }
        ::close(fds[1]);

        // The child signals just before each write; kill it after it has started the round-th one.
        int ticks = 0;
        char tick;
        // The parent has closed its own copy of the write end, so if the writer ends early read()
        // returns 0 and the loop stops instead of blocking.
        while (ticks < round && ::read(fds[0], &tick, 1) == 1)
            ++ticks;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ASSERT_EQ(ticks, round) << "the writer stopped early, status " << status;
        // A normal exit would mean that the writer gave up by itself and that no write was
        // interrupted.
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

        const std::optional<std::string> content = Files::ReadAllText(path);
        ASSERT_TRUE(content.has_value());
        unsigned version = 0;
        ASSERT_EQ(std::sscanf(content->c_str(), "version %u", &version), 1);
        // Rebuilds the document from the version in the header and compares the whole. EXPECT_TRUE
        // with == keeps a failure from printing two strings of 2 MiB, as EXPECT_EQ would.
        EXPECT_TRUE(*content == Document(version)) << "a mix of versions, header says " << version;
        // The killed writer may have left a temporary in the folder; List must not show it.
        EXPECT_EQ(Files::List(dir.path()), std::vector<std::filesystem::path>{path});
    }

    // Left-over temporary files do not get in the way of later writes.
    Files::WriteAllText(path, "after");
    EXPECT_EQ(Files::ReadAllText(path), "after");
}

// A file made behind the files API's back, as a killed writer or another program leaves it.
void Plant(const std::filesystem::path& path, std::string_view content = "left over")
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller goes on.
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> Names(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted to be comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// A child process that stays alive until Stop(), standing for another program writing in the folder.
class LiveProcess
{
public:
    LiveProcess()
    {
        if (::pipe(m_fds) != 0) throw std::runtime_error("pipe failed");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_fds[1]);
            char byte;
            // Blocks until the parent closes the write end, when read() returns 0. A signal that
            // interrupts the wait must not end the process, hence the retry on EINTR.
            while (::read(m_fds[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(m_fds[0]);
    }
    ~LiveProcess() { Stop(); }
    pid_t pid() const { return m_pid; }
    // Closing the pipe lets the child exit, and waitpid then reaps it. Until that happens its id
    // still belongs to a zombie, which a check by id would take for a living process. Setting
    // m_pid to -1 makes a second call, such as the destructor's, do nothing.
    void Stop()
    {
        if (m_pid <= 0) return;
        ::close(m_fds[1]);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    int m_fds[2] = {-1, -1};
    pid_t m_pid = -1;
};

// The child is reaped before its id is returned, so the id names no process unless the system
// gives it out again.
pid_t DeadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(FilesTest, StaleTemporariesGoWithTheNextWriteAndLiveOnesStay)
{
    const TempFolder dir;
    const std::string self = std::to_string(::getpid());
    const std::string dead = std::to_string(DeadProcessId());
    LiveProcess other;
    const std::string live = std::to_string(other.pid());
    // The parts of a temporary's name: a dot, the target's name, .tmp-, the writer's process id, a
    // token of 16 hex digits and a number. The earlier form has no token.
    const std::string liveTemp = ".save.qsave.tmp-" + live + "-0123456789abcdef-0";
    // What killed writers of this and earlier builds leave, and what must stay.
    const std::string stale[] = {
        ".save.qsave.tmp-" + dead + "-0123456789abcdef-4", // a killed process
        ".save.qsave.tmp-" + dead + "-12",                 // a killed process of an earlier build
        ".save.qsave.tmp-" + self + "-3",                  // an earlier process with this process's id
        ".other.json.tmp-" + self + "-ffffffffffffffff-9", // the same, another file of the folder
    };
    const std::string kept[] = {
        liveTemp,                             // a write in progress in another process
        ".notes.tmp-draft",                   // a hidden file of someone else's
        "save.qsave.tmp-" + dead + "-1",      // not hidden: not one of ours
        ".save.qsave.tmp-" + dead + "-xyz-1", // not a token
    };
    for (const std::string& name : stale)
        Plant(dir / name);
    for (const std::string& name : kept)
        Plant(dir / name);

    // One write cleans the whole folder, so the temporary of other.json goes as well. A name with
    // this process's own id is still stale when its token is absent or foreign: the id alone
    // proves nothing, as ids are reused.
    Files::WriteAllText(dir / "save.qsave", "new");

    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back("save.qsave");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);
    EXPECT_EQ(Files::ReadAllText(dir / "save.qsave"), "new");
    // The names that merely resemble temporaries are ordinary files to List, so three of the four
    // kept ones appear.
    std::vector<std::filesystem::path> listed;
    for (const std::string& name : expected)
        if (name != liveTemp) listed.push_back(dir / name);
    EXPECT_EQ(Files::List(dir.path()), listed) << "only temporaries are hidden";

    // Once the other writer is gone, its temporary is stale too.
    other.Stop();
    // Exactly one is removed; the three look-alikes stay this time too.
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir.path()), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / liveTemp));
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "missing"), 0u);
}

TEST(FilesTest, KilledWritersLeaveNothingOnceTheFolderIsWrittenAgain)
{
    const TempFolder dir;
    const std::filesystem::path path = dir / "save.qsave";
    for (int round = 1; round <= 4; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteVersionsForever(path, fds[1]);
        }
        ::close(fds[1]);
        int ticks = 0;
        char tick;
        // Waiting for one tick more than the round number means that at least one write has
        // finished even in round 1, so save.qsave exists.
        while (ticks < round + 1 && ::read(fds[0], &tick, 1) == 1)
            ++ticks;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(fds[0]);
    }
    // A different file is written, and that has to clear what the killed writers left for
    // save.qsave.
    Files::WriteAllText(dir / "other.json", "{}");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"other.json", "save.qsave"}));
}

// The threads share one process id and one folder, and writing also clears stale temporaries
// there. A thread that took another's unfinished file for stale could make that write fail, which
// the counter would show over the 240 writes.
TEST(FilesTest, WritesOnManyThreadsNeverRemoveEachOthersTemporaries)
{
    const TempFolder dir;
    constexpr int THREADS = 6;
    constexpr int WRITES = 40;
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < THREADS; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < WRITES; ++i) {
                try {
                    Files::WriteAllText(dir / ("file-" + std::to_string(t)), std::string(4096, 'a' + t));
                } catch (const IOError&) {
                    ++failures;
                }
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Files::List(dir.path()).size(), static_cast<std::size_t>(THREADS));
    // The raw count must agree with List, which would hide a temporary that was left behind.
    EXPECT_EQ(CountEntries(dir.path()), static_cast<std::size_t>(THREADS));
}

TEST(FilesTest, PathsThatClimbOutOrHoldANulByteAreRefusedAndTouchNothing)
{
    const TempFolder dir;
    const std::filesystem::path folder = dir / "saves";
    Files::WriteAllText(dir / "victim", "keep me");
    Files::WriteAllText(dir / "slot", "outside");
    // Leads to the victim file beside saves: a/.. cancels out, and the second .. leaves saves.
    const std::filesystem::path climbing = folder / "a/../../victim";
    // Eleven bytes with a NUL after slot. System calls read a path up to its first NUL, so
    // unchecked this would mean the file saves/slot.
    const std::filesystem::path withNul = folder / std::string("slot\0.qsave", 11);
    // The third path would end up inside saves, at saves/victim, and is refused all the same: the
    // rule looks at the form of the path, not at where it leads.
    for (const std::filesystem::path& bad : {climbing, withNul, folder / "a/.." / "victim"}) {
        SCOPED_TRACE(bad.string());
        const auto refused = [&](auto&& call) {
            try {
                call();
                ADD_FAILURE() << "accepted";
            } catch (const InvalidPathError& error) {
                EXPECT_EQ(error.path(), bad);
                EXPECT_NE(std::string(error.what()).find("invalid path"), std::string::npos) << error.what();
            }
        };
        refused([&] { Files::WriteAllText(bad, "overwritten"); });
        refused([&] { Files::WriteAllBytes(bad, std::vector<std::uint8_t>{1}); });
        refused([&] { Files::AppendLine(bad, "appended"); });
        refused([&] { Files::ReadAllText(bad); });
        refused([&] { Files::ReadAllBytes(bad); });
        refused([&] { Files::Exists(bad); });
        refused([&] { Files::Delete(bad); });
        refused([&] { Files::List(bad); });
        refused([&] { Files::RemoveStaleTemporaries(bad); });
        refused([&] { Files::Stamp(bad); });
        refused([&] { Files::Move(bad, dir / "moved"); });
        // Move checks its target as well as its source. Here the source is a real file, which must
        // stay where it is.
        refused([&] { Files::Move(dir / "slot", bad); });
    }
    EXPECT_EQ(Files::ReadAllText(dir / "victim"), "keep me");
    EXPECT_EQ(Files::ReadAllText(dir / "slot"), "outside");
    // Writes create missing folders, so the absence of this one shows that the path is checked
    // first.
    EXPECT_FALSE(std::filesystem::exists(folder));
    try {
        Files::CheckPath(withNul);
    } catch (const InvalidPathError& error) {
        EXPECT_NE(std::string(error.what()).find("slot\\0.qsave': it holds a NUL byte"), std::string::npos)
            << error.what();
    }

    struct Case
    {
        const char* path;
        bool accepted;
    };
    // A .. is accepted as long as no name comes before it. The root and . are not names, so /../x
    // passes while a/./../b does not. Dots inside a name, as in save..qsave, have no effect.
    const Case cases[] = {
        {"../data/save.qsave", true},
        {"../../content/x.json", true},
        {"./../x", true},
        {"/a/./b/", true},
        {"/../x", true},
        {"save..qsave", true},
        {"a/../b", false},
        {"/data/..", false},
        {"a/./../b", false},
        {"../data/../x", false},
    };
    for (const Case& c : cases) {
        if (c.accepted)
            EXPECT_NO_THROW(Files::CheckPath(c.path)) << c.path;
        else
            EXPECT_THROW(Files::CheckPath(c.path), InvalidPathError) << c.path;
    }
}

} // namespace
} // namespace engine
