#include "engine/core/HeapPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif
#elif defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// The heap's mapping in the process's memory map: its bounds and its flags ("hg": large pages advised).
struct HeapMapping
{
    bool found = false;
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string flags;
};

HeapMapping ReadHeapMapping()
{
    HeapMapping heap;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    while (std::getline(smaps, line)) {
        if (line.find("[heap]") != std::string::npos) {
            std::istringstream range(line);
            char dash = 0;
            range >> std::hex >> heap.start >> dash >> heap.end;
            heap.found = true;
            inHeap = true;
        } else if (inHeap && line.rfind("VmFlags:", 0) == 0) {
            heap.flags = line.substr(8);
            break;
        }
    }
    return heap;
}

TEST(HeapPages, AdvisesTheGrownHeapOnceWhereTheSystemOffersLargePages)
{
    constexpr std::size_t RESERVE = std::size_t(8) << 20;
    const bool offered = std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled");
    const bool advised = engine::UseLargeHeapPages(RESERVE);
    if (ADDRESS_SANITIZER || !offered) {
        // The sanitizer's allocator does not use the heap: nothing to advise.
        EXPECT_FALSE(advised);
        return;
    }
    ASSERT_TRUE(advised);
    const HeapMapping heap = ReadHeapMapping();
    ASSERT_TRUE(heap.found);
    EXPECT_NE(heap.flags.find(" hg"), std::string::npos) << "VmFlags:" << heap.flags;
    EXPECT_GE(heap.end - heap.start, RESERVE);
    // What is allocated next comes from the advised heap, and the heap keeps its room when freed.
    auto block = std::make_unique<char[]>(4096);
    const auto address = reinterpret_cast<std::uintptr_t>(block.get());
    EXPECT_GE(address, heap.start);
    EXPECT_LT(address, heap.end);
    block.reset();
    EXPECT_GE(ReadHeapMapping().end - heap.start, RESERVE);
    // Once is enough.
    EXPECT_FALSE(engine::UseLargeHeapPages(RESERVE));
}

TEST(HeapPages, RefusesAnEmptyOrOversizedReserve)
{
    EXPECT_FALSE(engine::UseLargeHeapPages(0));
    EXPECT_FALSE(engine::UseLargeHeapPages(std::size_t(1) << 40));
}

} // namespace
