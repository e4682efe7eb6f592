// The draw layers rebuilt while the frames run take no memory once their lists have grown: the heap
// allocations of this binary are counted while a test asks for them.

#include <cstdint>
#include <cstdlib>
#include <new>

#include "UITestSupport.h"

namespace {
bool s_counting = false;
std::uint64_t s_allocations = 0;
} // namespace

// GCC pairs the inlined new with free() and warns, though both ends are these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (s_counting) ++s_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The buffers of the standard algorithms come from this one.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (s_counting) ++s_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using uitest::UIFixture;

TEST_F(UIFixture, RebuildingTheDrawLayersOfSeveralCanvasesAllocatesNothing)
{
    // Overlay canvases in orders that the sort must change, two of them alike.
    for (int order : {3, 1, 2, 1, 0}) {
        engine::Canvas* canvas = MakeCanvas("Canvas " + std::to_string(order), order);
        MakeRect(*canvas->transform(), "Panel", 0.0f, 0.0f, 100.0f, 100.0f)
            ->gameObject()
            ->AddComponent<engine::Image>();
    }
    const std::vector<engine::UISystem::DrawLayer>& first = ui().drawLayers();
    ASSERT_EQ(first.size(), 5u);
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_LE(first[i - 1].sortingOrder, first[i].sortingOrder);
        if (first[i - 1].sortingOrder == first[i].sortingOrder) {
            EXPECT_LT(first[i - 1].registration, first[i].registration)
                << "alike orders keep their activation";
        }
    }
    Frame({});

    s_counting = true;
    s_allocations = 0;
    for (int i = 0; i < 10; ++i) {
        ui().SetDrawOrderDirty();
        ui().drawLayers();
    }
    s_counting = false;
    EXPECT_EQ(s_allocations, 0u);
}

} // namespace
