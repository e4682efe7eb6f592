#pragma once

#include <string>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "game/core/FAudioClip.h"

namespace engine {
class Collider;
class FieldVisitor;
} // namespace engine

namespace Vexmoor {

class Item;

// A kind of pickup: the template its pickups are made from (an object with an Item; the item spawner
// pools copies of it), the sound of taking it and the tags of the colliders that may take it. What it gives
// is the derived kind's OnPick.
class ItemSettings : public engine::ScriptableAsset
{
public:
    static constexpr const char* AMBIENT_FOLDER = "Ambient";

    ~ItemSettings() override;

    // The template of the pickup (may be null: a kind without a template is never dropped).
    engine::Template* Prefab() const { return m_prefab.get(); }
    void SetPrefab(engine::Template* prefab) { m_prefab = prefab; }
    const std::vector<std::string>& Tags() const { return m_tags; }

    // The collider's tag is one of the kind's tags.
    bool IsTarget(const engine::Collider& collider) const;
    void AddTag(std::string tag);
    // "event:/Sounds/Ambient/" + the pick sound's name, without a position (nothing without one).
    void ExcecutePickSound() const;

    // Gives the pickup to what took it; true when it was taken.
    virtual bool OnPick(engine::GameObject& target, Item& item) = 0;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    ItemSettings();

    engine::Ref<engine::Template> m_prefab;
    engine::Ref<FAudioClip> m_audioPick;
    std::vector<std::string> m_tags;
};

namespace Generic {

// A kind of pickup given to a component T of what takes it: OnPick looks for a T on the target or its
// active children; without one the pickup stays, otherwise the pick sound plays and OnPick(T) decides.
template <class T> class ItemSettings : public Vexmoor::ItemSettings
{
public:
    bool OnPick(engine::GameObject& target, Item& /*item*/) override
    {
        T* receiver = target.GetComponentInChildren<T>();
        if (receiver == nullptr) return false;
        ExcecutePickSound();
        return OnPick(*receiver);
    }
    virtual bool OnPick(T& target) = 0;

protected:
    ItemSettings() = default;
};

} // namespace Generic

} // namespace Vexmoor
