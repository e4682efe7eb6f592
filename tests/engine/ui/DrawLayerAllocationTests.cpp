// The draw layers rebuilt while the frames run take no memory once their lists have grown (the heap
// allocations counted by engine::testing::CountAllocations).

#include "UITestSupport.h"
#include "engine/testing/AllocationCounter.h"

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

    EXPECT_EQ(engine::testing::CountAllocations([&] {
                  for (int i = 0; i < 10; ++i) {
                      ui().SetDrawOrderDirty();
                      ui().drawLayers();
                  }
              }),
              0u);
}

} // namespace
