/*
 * Decides by tag who may take a pickup and plays the sound of taking it; the caller is expected to
 * ask IsTarget before OnPick, which does no tag check of its own in the generic kind.
 */
#include "game/world/ItemSettings.h"

#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "game/core/AudioManager.h"

namespace Vexmoor {

ItemSettings::ItemSettings() = default;
ItemSettings::~ItemSettings() = default;

void ItemSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "m_prefab", m_prefab);
    engine::Field(visitor, "m_audioPick", m_audioPick);
    engine::Field(visitor, "m_tags", m_tags);
}

bool ItemSettings::IsTarget(const engine::Collider& collider) const
{
    // One matching tag is enough, and an empty list matches no collider.
    for (const std::string& tag : m_tags)
        if (collider.CompareTag(tag)) return true;
    return false;
}

void ItemSettings::AddTag(std::string tag)
{
    m_tags.push_back(std::move(tag));
}

void ItemSettings::ExcecutePickSound() const
{
    const FAudioClip* clip = m_audioPick.get();
    // A missing clip or audio manager only means silence.
    if (clip == nullptr) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(AMBIENT_FOLDER, "", clip->sound);
}

} // namespace Vexmoor
