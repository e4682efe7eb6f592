#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "game/level/BaseActionTrigger.h"
#include "game/level/LevelAction.h"

namespace Vexmoor {

// The delivery zone of a CharacterDelivery step: it counts the colliders that stand in it by tag,
// one row per tag of the step's list, and keeps the level's objective counter equal to the total.
// Once every row has its count while the player stands in it (or without the player, when the zone
// does not require one), it plays its pick sound, sends the step's completion signal, clears the
// guide arrow and deactivates itself. Colliders are counted one by one: a character with two tagged
// colliders counts twice.
class ActionCharacterTrigger final : public BaseActionTrigger
{
public:
    // The rows of a delivery and their counts.
    class DeliveryCounter
    {
    public:
        explicit DeliveryCounter(const std::vector<CharacterDeliveryData>& rows);

        // The first row whose tag the collider's object carries gains / loses one. A row never goes
        // below 0: a character that stood in the zone before the step armed it was never counted, and
        // its leaving takes nothing away.
        void EnterCollider(const engine::Collider& collider);
        void ExitCollider(const engine::Collider& collider);
        // Every row has at least its count (true for no rows).
        bool IsComplete() const;
        int TotalCount() const;

    private:
        int RowOf(const engine::Collider& collider) const;

        std::vector<CharacterDeliveryData> m_data;
        std::vector<int> m_counter;
    };

    const std::string& PickSound() const { return m_pickSound; }
    const DeliveryCounter* Counter() const { return m_deliveryCounter.get(); }

    void ReceiveAction(const LevelAction& action) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;
    void OnZoneEnter(engine::Collider& other) override;
    void OnZoneStay(engine::Collider& other) override;
    void OnZoneExit(engine::Collider& other) override;

private:
    std::string m_pickSound;
    bool m_requiredPlayer = true;
    std::unique_ptr<DeliveryCounter> m_deliveryCounter;
    bool m_containPlayer = false;
    bool m_isDirty = false;
};

} // namespace Vexmoor
