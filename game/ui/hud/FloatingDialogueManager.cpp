/*
 * Hands out bubbles from a fixed pool and keeps their camera in step with the player's weapon.
 * OnCreate frees the pool by deactivating it, OnStart subscribes to the weapon event, and Add
 * claims the first inactive bubble. No method here takes a bubble back: it becomes free when its
 * own timer deactivates it.
 */
#include "game/ui/hud/FloatingDialogueManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/FloatingDialogue.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor {

using Player::PlayerHandler;

void FloatingDialogueManager::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton::VisitFields(visitor);
    engine::Field(visitor, "m_mainTransform", m_mainTransform);
    engine::Field(visitor, "m_dialogues", m_dialogues);
    engine::Field(visitor, "m_sceneCamera", m_sceneCamera);
}

void FloatingDialogueManager::OnCreate()
{
    Singleton::OnCreate();
    for (const engine::Ref<FloatingDialogue>& dialogue : m_dialogues)
        if (FloatingDialogue* bubble = dialogue.get()) bubble->gameObject()->SetActive(false);
}

void FloatingDialogueManager::OnStart()
{
    Singleton::OnStart();
    PlayerHandler* player = PlayerHandler::Instance();
    if (player == nullptr) return;
    player->OnChangeWeapon.Add(this, &FloatingDialogueManager::OnChangeWeapon);
    // Remembers that the handler was added, so that OnDestroyed removes it only in that case.
    m_listening = true;
    // The event tells of later changes, so a weapon already in hand goes through the handler
    // directly.
    if (Weapons::Weapon* weapon = player->CurrentWeapon()) OnChangeWeapon(weapon);
}

void FloatingDialogueManager::OnDestroyed()
{
    if (m_listening)
        if (PlayerHandler* player = PlayerHandler::Instance())
            player->OnChangeWeapon.Remove(this, &FloatingDialogueManager::OnChangeWeapon);
    m_listening = false;
    Singleton::OnDestroyed();
}

void FloatingDialogueManager::OnChangeWeapon(Weapons::Weapon* weapon)
{
    const CameraController* controller = weapon != nullptr ? weapon->CameraController() : nullptr;
    // Without a weapon or a controller the last camera is kept.
    if (controller == nullptr) return;
    m_sceneCamera = controller->SceneCamera();
    // Bubbles hold their own camera reference from SetText, so those already showing would
    // otherwise go on projecting through the previous weapon's camera.
    for (const engine::Ref<FloatingDialogue>& dialogue : m_dialogues)
        if (FloatingDialogue* bubble = dialogue.get()) bubble->SetCamera(m_sceneCamera.get());
}

void FloatingDialogueManager::Add(engine::Transform* target, LanguageKey* line, float duration,
                                  bool /*animated*/, engine::TextAlignment alignment)
{
    for (const engine::Ref<FloatingDialogue>& dialogue : m_dialogues) {
        FloatingDialogue* bubble = dialogue.get();
        if (bubble == nullptr || bubble->gameObject()->activeInHierarchy()) continue;
        bubble->gameObject()->SetActive(true);
        const PlayerHandler* player = PlayerHandler::Instance();
        // With a null player transform the bubble skips its behind-the-player test.
        bubble->SetText(m_mainTransform.get(), m_sceneCamera.get(), target, line, duration,
                        player != nullptr ? player->transform() : nullptr, alignment);
        return;
    }
}

} // namespace Vexmoor
