/*
 * Shows floating damage numbers taken from a pool built out of one template. ThrowText places and
 * turns a number, then sets its text, which measures the distance to the player once and keeps it.
 * That stored distance fixes the font size and decides whether the late frame flattens the rise.
 * The final animation state deactivates the number's object, which makes it available again.
 */
#include "game/ui/hud/FeedbackTextsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

// ---- FeedbackText ---------------------------------------------------------------------------------

float FeedbackText::FontSizeAt(float distance)
{
    // At 3 m the size is -1.53 + 4 = 2.47, and at 2 m the result of -8.24 is raised to 1. From 4 m
    // on it grows slowly, from about 4.04 to about 4.28 at 10 m.
    if (distance < NEAR_DISTANCE) {
        const float near = distance - NEAR_DISTANCE;
        return std::max(-1.53f * std::fabs(near * near * near) + 4.0f, 1.0f);
    }
    const float far = distance - 0.4f;
    return 0.003f * far * far + 4.0f;
}

float FeedbackText::RiseFactorAt(float distance)
{
    const float near = distance - NEAR_DISTANCE;
    // Gives 1 at 4 m and 0.8 at 3 m; at 2 m the result of 0.2 is raised to 0.4.
    return std::clamp(-0.2f * near * near + 1.0f, 0.4f, 1.0f);
}

void FeedbackText::OnCreate()
{
    Script::OnCreate();
    m_text = GetComponentInChildren<engine::Text>(true);
}

void FeedbackText::OnActivate()
{
    Script::OnActivate();
    if (engine::Text* text = m_text.get()) text->transform()->SetLocalScale(engine::Vector3::zero());
}

void FeedbackText::SetText(std::string_view text)
{
    engine::Text* label = m_text.get();
    if (label != nullptr) label->SetText(text);
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    // Without a player the distance counts as 0, which gives the smallest font size, 1, and the
    // strongest flattening, 0.4.
    const float distance = player != nullptr ? engine::Vector3::Distance(transform()->position(),
                                                                         player->transform()->position())
                                             : 0.0f;
    if (label != nullptr) label->SetFontSize(FontSizeAt(distance));
    m_playerDist = distance;
}

void FeedbackText::OnLateFrame()
{
    if (m_playerDist > NEAR_DISTANCE) return;
    engine::Text* label = m_text.get();
    if (label == nullptr) return;
    engine::Transform* text = label->transform();
    engine::Vector3 position = text->localPosition();
    // Multiplies the height found at this moment, so it relies on the animation writing a fresh
    // height each frame; otherwise a factor of 0.8 would compound to 0.64 on the second frame.
    position.y *= RiseFactorAt(m_playerDist);
    text->SetLocalPosition(position);
}

void FeedbackTextFinish::OnStateEnter(engine::Animator& animator,
                                      const engine::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/)
{
    if (engine::Transform* parent = animator.transform()->parent()) parent->gameObject()->SetActive(false);
}

// ---- FeedbackTextsManager -------------------------------------------------------------------------

void FeedbackTextsManager::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton::VisitFields(visitor);
    engine::Field(visitor, "m_template", m_template);
}

void FeedbackTextsManager::OnCreate()
{
    Singleton::OnCreate();
    if (FeedbackText* prefab = m_template.get())
        m_pool = std::make_unique<Pool<FeedbackText>>(*prefab, DEFAULT_START_SIZE, transform());
}

void FeedbackTextsManager::OnDestroyed()
{
    // The numbers' objects are destroyed while the pool can still list them, before the pool
    // itself is released.
    if (m_pool) m_pool->ForEach([](FeedbackText& text) { engine::Destroy(text.gameObject()); });
    m_pool.reset();
    Singleton::OnDestroyed();
}

void FeedbackTextsManager::ThrowText(const engine::Vector3& position, const engine::Vector3& direction,
                                     FeedbackTextAnimation /*feedbackTextAnimation*/, std::string_view text)
{
    if (!m_pool) return;
    FeedbackText* number = m_pool->Get();
    // The position must be set before SetText, which measures the player's distance from it.
    number->transform()->SetPosition(position);
    // A zero direction has no facing to look along, so the number keeps the rotation it already
    // has.
    if (direction.sqrMagnitude() > 0.0f)
        number->transform()->SetRotation(engine::Quaternion::LookRotation(direction));
    number->SetText(text);
}

} // namespace Vexmoor
