#pragma once

#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/Log.h"
#include "game/core/Script.h"

namespace Vexmoor {

class IEnemy;
namespace Player {
class PlayerHandler;
}

// Base of every zone component of a level: the object's own collider of kind T (box or sphere),
// taken at creation, and the tag tests of what enters it. A zone that expects a trigger collider (or
// a solid one) and finds the other kind, or no collider of kind T, logs an error naming its object
// at creation: the content must say what the editor would have set.
template <class T> class Trigger : public Script
{
public:
    static constexpr std::string_view PLAYER_TAG = "Player";
    static constexpr std::string_view ENEMY_TAG = "Zombie";
    static constexpr std::string_view CAT_TAG = "Cat";
    static constexpr std::string_view SOLDIER_TAG = "Soldier";

    static bool IsPlayer(const engine::Collider& collider) { return collider.CompareTag(PLAYER_TAG); }
    static bool IsEnemy(const engine::Collider& collider) { return collider.CompareTag(ENEMY_TAG); }
    static bool IsCat(const engine::Collider& collider) { return collider.CompareTag(CAT_TAG); }
    static bool IsSoldier(const engine::Collider& collider) { return collider.CompareTag(SOLDIER_TAG); }
    // The same tests, also giving the component behind the tag (null when its object has none; the
    // answer is true even then).
    static bool IsPlayer(const engine::Collider& collider, Player::PlayerHandler*& player)
    {
        return IsType(collider, PLAYER_TAG, player);
    }
    static bool IsEnemy(const engine::Collider& collider, IEnemy*& enemy)
    {
        return IsType(collider, ENEMY_TAG, enemy);
    }

    // When the tag matches: `out` is the collider's object's U (or null) and the answer true;
    // otherwise `out` is null and the answer false.
    template <class U> static bool IsType(const engine::Collider& collider, std::string_view tag, U*& out)
    {
        if (!collider.CompareTag(tag)) {
            out = nullptr;
            return false;
        }
        out = collider.gameObject()->template GetComponent<U>();
        return true;
    }

    T* collider() const { return m_collider.get(); }

protected:
    // Whether the zone's collider must be a trigger (zones) or solid (doors).
    virtual bool ExpectsTrigger() const { return true; }

    void OnCreate() override
    {
        Script::OnCreate();
        m_collider = GetComponent<T>();
        if (!m_collider)
            Log::Error("Trigger: ", gameObject()->name(), " has no collider of its kind");
        else if (m_collider->isTrigger() != ExpectsTrigger())
            Log::Error("Trigger: the collider of ", gameObject()->name(),
                       ExpectsTrigger() ? " must be a trigger" : " must be solid, not a trigger");
    }
    void OnActivate() override = 0;
    void OnDeactivate() override = 0;
    void OnZoneEnter(engine::Collider& other) override = 0;
    void OnZoneStay(engine::Collider& other) override = 0;
    void OnZoneExit(engine::Collider& other) override = 0;

    engine::Ref<T> m_collider;
};

} // namespace Vexmoor
