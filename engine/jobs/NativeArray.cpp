/*
 * Hands out raw memory for arrays, and tracks engine objects the same way, through one registry
 * guarded by a mutex. Each allocation occupies a slot, and the caller gets the slot pointer
 * together with the slot's current version. Disposal succeeds only while those versions still
 * match; it then frees the memory, advances the version and returns the slot for reuse. The leak
 * report reads the slots that are still live, and a full release frees them.
 */
#include "engine/jobs/NativeArray.h"

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {

// Every allocation slot ever used, and the free ones. Slots live until the process ends so that a
// stale handle can always read its slot's version.
class NativeRegistry
{
public:
    ~NativeRegistry() { ReleaseAll(); }

    detail::NativeBlock Add(void* data, int length, std::size_t alignment, Allocator allocator,
                            const std::type_info& elementType, void (*release)(void*) = nullptr,
                            const char* objectName = nullptr)
    {
        // The lock covers taking the slot and filling it in, so the leak report cannot see a
        // half-written entry.
        std::lock_guard lock(m_mutex);
        detail::NativeAllocation* slot = nullptr;
        if (m_free.empty()) {
            // The vector holds pointers, so its growth moves those and not the slots. Handles keep
            // raw slot addresses and depend on this.
            m_slots.push_back(std::make_unique<detail::NativeAllocation>());
            slot = m_slots.back().get();
        } else {
            slot = m_free.back();
            m_free.pop_back();
        }
        slot->data = data;
        slot->length = length;
        slot->allocator = allocator;
        slot->elementType = &elementType;
        slot->alignment = alignment;
        slot->release = release;
        slot->objectName = objectName;
        slot->live = true;
        // The version advances in Free, not here. A new slot hands out 0, and after one disposal
        // its next user gets 1.
        return {slot, slot->version.load(std::memory_order_relaxed), data};
    }

    void Release(detail::NativeAllocation& slot, std::uint32_t version)
    {
        std::lock_guard lock(m_mutex);
        // The live flag alone is not enough, because the slot may already serve another array. A
        // stale copy holding version 0 finds version 1 on the reused slot and throws instead of
        // freeing the new owner's memory.
        if (!slot.live || slot.version.load(std::memory_order_relaxed) != version)
            throw InvalidOperationException(
                "The NativeArray cannot be disposed: it has already been disposed");
        Free(slot);
    }

    void ReleaseAll()
    {
        std::lock_guard lock(m_mutex);
        // Free appends to m_free but leaves m_slots alone, so this loop stays valid while it
        // releases.
        for (const std::unique_ptr<detail::NativeAllocation>& slot : m_slots)
            if (slot->live) Free(*slot);
    }

    std::vector<std::string> LeakMessages() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> messages;
        // A slot with a release callback is reported by its object name, since its element type is
        // only a placeholder.
        for (const std::unique_ptr<detail::NativeAllocation>& slot : m_slots)
            if (slot->live && slot->release != nullptr)
                messages.push_back(fmt::format("{0} leak: a {0} of capacity {1} ({2}) was never disposed",
                                               slot->objectName, slot->length, ToString(slot->allocator)));
            else if (slot->live)
                messages.push_back(
                    fmt::format("NativeArray leak: a NativeArray<{}> of {} elements ({}) was never disposed",
                                DemangledName(*slot->elementType), slot->length, ToString(slot->allocator)));
        return messages;
    }

private:
    // The caller must hold m_mutex.
    void Free(detail::NativeAllocation& slot)
    {
        // The callback runs with m_mutex held, so it must not register or dispose anything in this
        // registry. Plain memory came from the aligned operator new and has to go back with the
        // same alignment.
        if (slot.release != nullptr)
            slot.release(slot.data);
        else if (slot.data != nullptr)
            ::operator delete(slot.data, std::align_val_t(slot.alignment));
        slot.data = nullptr;
        slot.release = nullptr;
        slot.objectName = nullptr;
        slot.live = false;
        slot.version.fetch_add(1, std::memory_order_relaxed);
        m_free.push_back(&slot);
    }

    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<detail::NativeAllocation>> m_slots;
    std::vector<detail::NativeAllocation*> m_free;
};

NativeRegistry& Registry()
{
    // Built on first use, and therefore destroyed after any static whose construction finishes
    // later.
    static NativeRegistry s_registry;
    return s_registry;
}

} // namespace

const char* ToString(Allocator allocator)
{
    switch (allocator) {
    case Allocator::Temp:
        return "Temp";
    case Allocator::TempJob:
        return "TempJob";
    case Allocator::Persistent:
        return "Persistent";
    }
    return "Invalid";
}

namespace detail {

namespace {

void CheckAllocator(Allocator allocator, const char* what)
{
    // An enum can carry any integer through a cast, so each known value is compared.
    if (allocator != Allocator::Temp && allocator != Allocator::TempJob && allocator != Allocator::Persistent)
        throw ArgumentException(fmt::format("{} allocator {} is not Temp, TempJob or Persistent", what,
                                            static_cast<int>(allocator)));
}

} // namespace

NativeBlock AllocateNative(std::size_t elementSize, std::size_t alignment, int length, Allocator allocator,
                           NativeArrayOptions options, const std::type_info& elementType)
{
    if (length < 0)
        throw ArgumentOutOfRangeException(fmt::format("NativeArray length must be >= 0 (was {})", length));
    CheckAllocator(allocator, "NativeArray");
    // Dividing the limit avoids the overflow that the multiplication below could hit. With a
    // 32-bit size_t and 16-byte elements, the largest accepted length is 268435455.
    if (static_cast<std::size_t>(length) > std::numeric_limits<std::size_t>::max() / elementSize)
        throw ArgumentOutOfRangeException(fmt::format("NativeArray length {} is too large", length));

    const std::size_t bytes = static_cast<std::size_t>(length) * elementSize;
    // A zero length keeps this null but still takes a slot, so an empty array counts as created
    // and needs disposing too.
    void* data = nullptr;
    if (bytes > 0) {
        data = ::operator new(bytes, std::align_val_t(alignment));
        if (options == NativeArrayOptions::ClearMemory) std::memset(data, 0, bytes);
    }
    return Registry().Add(data, length, alignment, allocator, elementType);
}

void ReleaseNative(NativeAllocation* allocation, std::uint32_t version)
{
    if (allocation == nullptr)
        throw InvalidOperationException("The NativeArray cannot be disposed: it was never allocated");
    Registry().Release(*allocation, version);
}

NativeBlock RegisterNativeObject(void* object, void (*release)(void* object), const char* name, int capacity,
                                 Allocator allocator)
{
    try {
        CheckAllocator(allocator, name);
        // The alignment and the void type only fill the slot: with a release callback set, neither
        // freeing nor the leak report uses them.
        return Registry().Add(object, capacity, alignof(std::max_align_t), allocator, typeid(void), release,
                              name);
    } catch (...) {
        // Ownership passed to this function on entry, so the caller must not free the object after
        // a throw.
        release(object);
        throw;
    }
}

void EnsureNativeRegistry()
{
    Registry();
}

void ThrowNativeDisposed()
{
    throw InvalidOperationException("The NativeArray has been disposed; it can no longer be used");
}

void ThrowNativeIndex(int index, int length)
{
    throw IndexOutOfRangeException(
        fmt::format("Index {} is out of range of the NativeArray's length {}", index, length));
}

void ReleaseAllNative()
{
    Registry().ReleaseAll();
}

} // namespace detail

// Registered engine objects are counted along with arrays. Nothing is freed, so a second call
// reports the same entries again.
int NativeArrayLeakCheck()
{
    // Logged outside the registry's lock, so that a log sink may itself use arrays.
    const std::vector<std::string> messages = Registry().LeakMessages();
    for (const std::string& message : messages)
        Debug::LogError(message);
    return static_cast<int>(messages.size());
}

} // namespace engine
