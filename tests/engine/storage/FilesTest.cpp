#include "engine/storage/Files.h"
#include "engine/storage/IOError.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using storage_test::TempFolder;

std::size_t CountEntries(const std::filesystem::path& dir)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}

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
    const std::string text = std::string("Gr\xc3\xa9ta\0tail\n", 12);

    Files::WriteAllText(path, text);
    EXPECT_EQ(Files::ReadAllText(path), text);

    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(255 - i));
    Files::WriteAllBytes(path, bytes);
    EXPECT_EQ(Files::ReadAllBytes(path), bytes);

    // A shorter write leaves no tail of the longer one.
    Files::WriteAllText(path, "ok");
    EXPECT_EQ(Files::ReadAllText(path), "ok");
    Files::WriteAllText(path, "");
    EXPECT_EQ(Files::ReadAllText(path), "");

    EXPECT_EQ(CountEntries(path.parent_path()), 1u);
}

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
    EXPECT_THROW(Files::Delete(dir / "folder"), IOError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST(FilesTest, ListGivesFilesSortedByNameFilteredByExtension)
{
    const TempFolder dir;
    for (const char* name : {"b.qsave", "a.qsave", "c.txt", "a.qsave.bak", "Z.qsave"}) {
        Files::WriteAllText(dir / name, name);
    }
    std::filesystem::create_directory(dir / "d.qsave");

    using Paths = std::vector<std::filesystem::path>;
    const Paths saves{dir / "Z.qsave", dir / "a.qsave", dir / "b.qsave"};
    EXPECT_EQ(Files::List(dir.path(), ".qsave"), saves);
    EXPECT_EQ(Files::List(dir.path(), "qsave"), saves);
    EXPECT_EQ(Files::List(dir.path()),
              (Paths{dir / "Z.qsave", dir / "a.qsave", dir / "a.qsave.bak", dir / "b.qsave", dir / "c.txt"}));
    EXPECT_TRUE(Files::List(dir / "missing").empty());
}

TEST(FilesTest, AppendLineAddsLinesAndCreatesFolders)
{
    const TempFolder dir;
    const std::filesystem::path path = dir / "logs" / "analytics.log";
    Files::AppendLine(path, "first");
    Files::AppendLine(path, "");
    Files::AppendLine(path, "third");
    EXPECT_EQ(Files::ReadAllText(path), "first\n\nthird\n");
}

TEST(FilesTest, FailuresThrowIOErrorNamingThePath)
{
    const TempFolder dir;
    Files::WriteAllText(dir / "plain", "not a folder");
    const std::filesystem::path inside = dir / "plain" / "save.qsave";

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
    expectNamed(dir.path(), [&] { Files::ReadAllText(dir.path()); });
    EXPECT_EQ(Files::ReadAllText(dir / "plain"), "not a folder");
}

// Version v of a 2 MiB document: a header naming v, then bytes that depend on v and the position.
std::string Document(unsigned version)
{
    const std::string header = "version " + std::to_string(version) + "\n";
    std::string document(2 * 1024 * 1024, '\0');
    std::memcpy(document.data(), header.data(), header.size());
    for (std::size_t i = header.size(); i < document.size(); ++i) {
        document[i] = static_cast<char>('a' + (i + version) % 26);
    }
    return document;
}

[[noreturn]] void WriteVersionsForever(const std::filesystem::path& path, int signalFd)
{
    try {
        for (unsigned version = 1;; ++version) {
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

    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteVersionsForever(path, fds[1]);
        }
        ::close(fds[1]);

        // The child signals just before each write; kill it after it has started the round-th one.
        int ticks = 0;
        char tick;
        while (ticks < round && ::read(fds[0], &tick, 1) == 1)
            ++ticks;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ASSERT_EQ(ticks, round) << "the writer stopped early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

        const std::optional<std::string> content = Files::ReadAllText(path);
        ASSERT_TRUE(content.has_value());
        unsigned version = 0;
        ASSERT_EQ(std::sscanf(content->c_str(), "version %u", &version), 1);
        EXPECT_TRUE(*content == Document(version)) << "a mix of versions, header says " << version;
        EXPECT_EQ(Files::List(dir.path()), std::vector<std::filesystem::path>{path});
    }

    // Left-over temporary files do not get in the way of later writes.
    Files::WriteAllText(path, "after");
    EXPECT_EQ(Files::ReadAllText(path), "after");
}

} // namespace
} // namespace engine
