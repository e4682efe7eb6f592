// Item spacing: resting pickups pushed apart on the horizontal plane by the manager's jobs, one frame
// late; pickups on one spot, hopping pickups, withdrawals while a chain runs and the manager's capacity.

#include <string>

#include <fmt/format.h>

#include "game/world/ItemSpacer.h"
#include "game/world/ItemSpacerManager.h"
#include "tests/game/world/JobWorldTestSupport.h"

namespace {

using namespace worldtest;
using Vexmoor::ItemSpacer;
using Vexmoor::ItemSpacerManager;

class ItemSpacingTest : public JobWorldTest
{
protected:
    ItemSpacerManager* MakeManager(int maxItems = ItemSpacerManager::DEFAULT_MAX_ITEMS)
    {
        return Make(
                   fmt::format(
                       R"({{"name": "Spacing", "components": [{{"type": "ItemSpacerManager", "fields": {{"m_maxItems": {}}}}}]}})",
                       maxItems))
            ->GetComponent<ItemSpacerManager>();
    }

    ItemSpacer* Pickup(const Vector3& position, float radius = 0.5f)
    {
        return Make(
                   fmt::format(
                       R"({{"name": "Pickup", "components": [{{"type": "ItemSpacer", "fields": {{"m_radius": {}}}}}]}})",
                       radius),
                   position)
            ->GetComponent<ItemSpacer>();
    }

    static Vector3 At(const ItemSpacer* spacer) { return spacer->transform()->position(); }
};

TEST_F(ItemSpacingTest, OverlappingPickupsJumpJustOutsideTheLargerRadiusOneFrameLate)
{
    MakeManager();
    ItemSpacer* a = Pickup({0, 0, 0});
    ItemSpacer* b = Pickup({0.4f, 2.0f, 0}); // overlapping on the ground plane, whatever the height
    ItemSpacer* far = Pickup({10, 0, 10});
    h.Step(); // positions read, the chain in flight
    EXPECT_TRUE(Near(At(a), {0, 0, 0}));
    h.Step(); // the chain completed: each moved 0.55 away from the other along the line between them
    EXPECT_TRUE(Near(At(a), {-0.55f, 0, 0}));
    EXPECT_TRUE(Near(At(b), {0.95f, 2.0f, 0}));
    EXPECT_TRUE(Near(At(far), {10, 0, 10}));
    h.Steps(5);
    EXPECT_TRUE(Near(At(a), {-0.55f, 0, 0})) << "apart now: nothing more moves";
    EXPECT_TRUE(Near(At(b), {0.95f, 2.0f, 0}));

    // The last overlapping pickup in registration order decides the push, and the larger radius sets it.
    ItemSpacer* big = Pickup({-0.55f, 0, 0.8f}, 1.0f);
    h.Steps(2);
    EXPECT_TRUE(Near(At(a), {-0.55f, 0, -1.05f}));
    EXPECT_TRUE(Near(At(big), {-0.55f, 0, 1.85f}));
}

TEST_F(ItemSpacingTest, PickupsOnTheVerySameSpotStayTogether)
{
    MakeManager();
    ItemSpacer* a = Pickup({1, 0, 1});
    ItemSpacer* b = Pickup({1, 3, 1});
    h.Steps(4);
    EXPECT_TRUE(Near(At(a), {1, 0, 1}));
    EXPECT_TRUE(Near(At(b), {1, 3, 1}));
}

TEST_F(ItemSpacingTest, OnlyEnabledSpacersTakePartAndAWithdrawalWaitsForTheNextPass)
{
    ItemSpacerManager* manager = MakeManager();
    ItemSpacer* resting = Pickup({0, 0, 0});
    ItemSpacer* hopping = Pickup({0.2f, 0, 0});
    hopping->SetEnabled(false);
    h.Steps(4);
    EXPECT_EQ(manager->Count(), 1);
    EXPECT_TRUE(Near(At(hopping), {0.2f, 0, 0})) << "a hopping pickup is never pushed";
    EXPECT_TRUE(Near(At(resting), {0, 0, 0})) << "nor does it push";

    hopping->SetEnabled(true); // it landed
    h.Step();
    EXPECT_EQ(manager->Count(), 2);
    // Taken while its chain runs: the chain in flight still moves it, then it leaves the passes.
    hopping->SetEnabled(false);
    h.Step();
    EXPECT_EQ(manager->Count(), 1);
    EXPECT_TRUE(Near(At(hopping), {0.75f, 0, 0}));
    EXPECT_TRUE(Near(At(resting), {-0.55f, 0, 0}));
    resting->transform()->SetPosition({0.75f, 0, 0.1f});
    h.Steps(3);
    EXPECT_TRUE(Near(At(hopping), {0.75f, 0, 0}));
    EXPECT_TRUE(Near(At(resting), {0.75f, 0, 0.1f})) << "alone in the passes";
}

TEST_F(ItemSpacingTest, APassSpacesAtMostTheManagersCapacityAndNothingIsSpacedWithoutAManager)
{
    ItemSpacer* early = Pickup({0, 0, 0});
    ItemSpacer* partner = Pickup({0.2f, 0, 0});
    h.Steps(3);
    EXPECT_TRUE(Near(At(early), {0, 0, 0})) << "no manager: nowhere to register";
    engine::DestroyImmediate(early->gameObject());
    engine::DestroyImmediate(partner->gameObject());

    ItemSpacerManager* manager = MakeManager(2);
    ItemSpacer* first = Pickup({0, 0, 0});
    ItemSpacer* second = Pickup({5, 0, 0});
    ItemSpacer* third = Pickup({0.2f, 0, 0});
    h.Steps(3);
    EXPECT_EQ(manager->Count(), 3);
    EXPECT_TRUE(Near(At(first), {0, 0, 0})) << "the third is beyond the capacity: no pair overlaps";
    EXPECT_TRUE(Near(At(third), {0.2f, 0, 0}));
    engine::DestroyImmediate(second->gameObject());
    h.Steps(3);
    EXPECT_EQ(manager->Count(), 2) << "a destroyed pickup withdrew";
    EXPECT_TRUE(Near(At(first), {-0.55f, 0, 0}));
    EXPECT_TRUE(Near(At(third), {0.75f, 0, 0}));
}

} // namespace
