/*
 * Checks how a buff holder deals with a failing Apply, a normal expiry and a null buff, using a
 * fake target and a short slow effect. Add runs the buff's Apply on the target straight away, and
 * Update moves time forward. On expiry the holder passes the buff to the handler given to its
 * constructor, and that handler calls Remove, so the target's flag shows whether each step took
 * place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Exceptions.h"
#include "game/core/BuffHolder.h"
#include "game/core/IBuffable.h"
#include "game/core/Script.h"

namespace {

using Vexmoor::BuffType;

// A target that records the effects it is given; a second speed effect fails as the player's does.
class Target final : public Vexmoor::Script, public Vexmoor::IBuffable
{
public:
    void AddBuff(std::shared_ptr<Vexmoor::IBuff>) override {}
    void ClearBuffs() override {}
    void ApplySpeedEffect(BuffType, float) override
    {
        if (slowed) throw std::runtime_error("slowed already");
        slowed = true;
    }
    void RemoveSpeedEffect(BuffType) override { slowed = false; }
    void ApplyDamageEffect(BuffType, float, float) override {}
    void RemoveDamageEffect(BuffType) override {}

    bool slowed = false;
};

class Slow final : public Vexmoor::Buff
{
public:
    Slow() : Buff(BuffType::Monk, 1.0f) {}
    void Apply(Vexmoor::IBuffable& target) override { target.ApplySpeedEffect(Type(), 0.5f); }
    void Remove(Vexmoor::IBuffable& target) override { target.RemoveSpeedEffect(Type()); }
};

TEST(BuffHolder, AnApplyThatFailsKeepsNothingAndAHandlerMayDropEverythingWhileItRuns)
{
    Target target;
    Vexmoor::BuffHolder* holder = nullptr;
    int expired = 0;
    // The handler clears the holder before it touches the buff it was handed.
    Vexmoor::BuffHolder buffs([&](Vexmoor::IBuff& buff) {
        // Clear runs in the middle of Update, so the holder must keep the expiring buff alive
        // until this handler returns; otherwise the Type and Remove calls below would use a dead
        // object.
        holder->Clear();
        EXPECT_EQ(buff.Type(), BuffType::Monk);
        buff.Remove(target);
        ++expired;
    });
    holder = &buffs;

    target.slowed = true;
    EXPECT_THROW(buffs.Add(std::make_shared<Slow>(), target), std::runtime_error);
    EXPECT_FALSE(buffs.Contains(BuffType::Monk)) << "an Apply that fails keeps nothing";
    target.slowed = false;

    auto slow = std::make_shared<Slow>();
    // The weak pointer watches without owning. Once slow is moved into Add, only the holder can
    // keep the buff alive, so an expired pointer at the end proves that it let go.
    const std::weak_ptr<Slow> held = slow;
    EXPECT_TRUE(buffs.Add(std::move(slow), target));
    EXPECT_TRUE(target.slowed);
    // Sixty steps of 0.02 make 1.2, past the 1.0 given to Buff; the surplus steps would also
    // reveal a second expiry.
    for (int i = 0; i < 60; ++i)
        buffs.Update(0.02f);
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(target.slowed);
    EXPECT_EQ(buffs.Count(), 0u);
    EXPECT_TRUE(held.expired());
    EXPECT_THROW(buffs.Add(nullptr, target), engine::ArgumentNullException);
}

} // namespace
