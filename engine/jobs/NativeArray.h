#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

// How long an array is meant to live. All three use the same memory; the allocator is kept for the
// leak report.
enum class Allocator
{
    Temp,       // within one frame
    TempJob,    // handed to a job and disposed a few frames later at most
    Persistent, // as long as its owner lives
};

const char* ToString(Allocator allocator);

enum class NativeArrayOptions
{
    ClearMemory,         // elements start zero-filled
    UninitializedMemory, // elements start with whatever the memory held
};

namespace detail {

// One allocation slot. Slots are pooled and never freed while the process runs; `version` moves on
// each time the slot's array is disposed, so every copy of a disposed array can tell.
struct NativeAllocation
{
    std::atomic<std::uint32_t> version{0};
    void* data = nullptr;
    int length = 0;
    Allocator allocator = Allocator::Persistent;
    const std::type_info* elementType = nullptr;
    std::size_t alignment = 1;
    // Set for engine objects kept in the registry (transform access arrays): frees `data` in
    // place of the plain memory release.
    void (*release)(void* data) = nullptr;
    const char* objectName = nullptr; // the object's class, for the leak report
    bool live = false;
};

struct NativeBlock
{
    NativeAllocation* allocation;
    std::uint32_t version;
    void* data;
};

NativeBlock AllocateNative(std::size_t elementSize, std::size_t alignment, int length, Allocator allocator,
                           NativeArrayOptions options, const std::type_info& elementType);
void ReleaseNative(NativeAllocation* allocation, std::uint32_t version);
// Registers an engine-owned object that must be disposed like an array; `release` frees it (also when
// this throws, for an unknown allocator). `name` (a static string) and `capacity` go into the leak report.
NativeBlock RegisterNativeObject(void* object, void (*release)(void* object), const char* name, int capacity,
                                 Allocator allocator);
// Makes sure the registry exists (so that it outlives whoever calls this first).
void EnsureNativeRegistry();
[[noreturn]] void ThrowNativeDisposed();
[[noreturn]] void ThrowNativeIndex(int index, int length);

} // namespace detail

// A fixed-length array of plain values in memory that the engine tracks, for sharing with jobs.
// NativeArray is a handle: copies (for instance inside a job struct) share the same elements, and
// disposing any copy disposes the array for all of them. Using a disposed array throws
// InvalidOperationException (element access checks this, and the bounds, in debug builds).
// An array never disposed is reported as a leak by NativeArrayLeakCheck and at scheduler shutdown.
template <class T> class NativeArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "NativeArray holds plain values only (trivially copyable and destructible)");

public:
    NativeArray() = default;

    // Throws ArgumentOutOfRangeException for a negative length, ArgumentException for an unknown
    // allocator.
    NativeArray(int length, Allocator allocator, NativeArrayOptions options = NativeArrayOptions::ClearMemory)
    {
        const detail::NativeBlock block =
            detail::AllocateNative(sizeof(T), alignof(T), length, allocator, options, typeid(T));
        m_data = static_cast<T*>(block.data);
        m_length = length;
        m_allocation = block.allocation;
        m_version = block.version;
    }

    // False for a default array and once the array has been disposed (through any copy).
    bool IsCreated() const noexcept
    {
        return m_allocation != nullptr && m_allocation->version.load(std::memory_order_relaxed) == m_version;
    }

    // 0 for a default array; throws once disposed.
    int Length() const
    {
        if (m_allocation == nullptr) return 0;
        CheckAlive();
        return m_length;
    }

    // Frees the elements. Throws InvalidOperationException for a default array and for one already
    // disposed.
    void Dispose() { detail::ReleaseNative(m_allocation, m_version); }

    T& operator[](int index)
    {
#ifndef NDEBUG
        CheckIndex(index);
#endif
        return m_data[index];
    }

    const T& operator[](int index) const
    {
#ifndef NDEBUG
        CheckIndex(index);
#endif
        return m_data[index];
    }

private:
    void CheckAlive() const
    {
        if (!IsCreated()) detail::ThrowNativeDisposed();
    }

    void CheckIndex(int index) const
    {
        if (m_allocation != nullptr) CheckAlive();
        if (index < 0 || index >= m_length) detail::ThrowNativeIndex(index, m_length);
    }

    T* m_data = nullptr;
    int m_length = 0;
    detail::NativeAllocation* m_allocation = nullptr;
    std::uint32_t m_version = 0;
};

// Logs an error naming every NativeArray still allocated (never disposed) and answers how many there are.
int NativeArrayLeakCheck();

namespace detail {
// Frees every NativeArray still allocated (after the leak report at shutdown); their copies read as disposed.
void ReleaseAllNative();
} // namespace detail

} // namespace engine
