#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "TempFolder.h"
#include "engine/storage/StorageFaults.h"

namespace engine::storage_test {

// How a test makes a folder fail: the file layer's own fault, or a real file system (a small tmpfs
// mounted in a mount namespace of the test process's own, so that nothing outlives the process).
enum class FaultMaker
{
    Hook,
    Mount,
};

inline const char* Name(FaultMaker maker)
{
    return maker == FaultMaker::Hook ? "Hook" : "Mount";
}

inline const char* Name(StorageFault fault)
{
    return fault == StorageFault::ReadOnly ? "ReadOnly" : "Full";
}

// A fresh folder, filled by `prepare` while it still works, then read-only or full.
class FaultyFolder
{
public:
    static constexpr const char* MOUNT_OPTIONS = "size=256k";

    // Why a real file system cannot be mounted here, or nothing when one can.
    static std::optional<std::string> MountRefusal()
    {
        static const std::optional<std::string> refusal = []() -> std::optional<std::string> {
            if (::unshare(CLONE_NEWNS) != 0)
                return std::string("no mount namespace of its own: ") + std::strerror(errno);
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("mounts cannot be made private: ") + std::strerror(errno);
            return std::nullopt;
        }();
        return refusal;
    }

    FaultyFolder(FaultMaker maker, StorageFault fault,
                 const std::function<void(const std::filesystem::path&)>& prepare)
        : m_maker(maker)
    {
        m_path = m_parent / "data";
        std::filesystem::create_directories(m_path);
        if (maker == FaultMaker::Mount) {
            if (::mount("tmpfs", m_path.c_str(), "tmpfs", 0, MOUNT_OPTIONS) != 0)
                throw std::runtime_error(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
            m_mounted = true;
        }
        prepare(m_path);
        if (maker == FaultMaker::Hook) {
            m_hook = std::make_unique<ScopedStorageFault>(m_path, fault);
        } else if (fault == StorageFault::ReadOnly) {
            if (::mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                throw std::runtime_error(std::string("cannot remount read-only: ") + std::strerror(errno));
        } else {
            Fill();
        }
    }
    ~FaultyFolder()
    {
        m_hook.reset();
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    FaultyFolder(const FaultyFolder&) = delete;
    FaultyFolder& operator=(const FaultyFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return m_path / child; }

    // Ends the fault: the hook is turned off, a full mount gets its room back (a read-only mount stays).
    void MakeRoom()
    {
        m_hook.reset();
        std::filesystem::remove(m_path / FILLER);
    }

    // The folder's entries but the filler of a full mount.
    std::size_t Entries() const
    {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            count += entry.path().filename() != FILLER ? 1 : 0;
        return count;
    }

private:
    static constexpr const char* FILLER = ".filler";

    // Takes every byte the mount has left.
    void Fill()
    {
        const int fd = ::open((m_path / FILLER).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) throw std::runtime_error("cannot fill the mount");
        static const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        ::close(fd);
    }

    FaultMaker m_maker;
    TempFolder m_parent;
    std::filesystem::path m_path;
    bool m_mounted = false;
    std::unique_ptr<ScopedStorageFault> m_hook;
};

} // namespace engine::storage_test
