/*
 * Gives the player feedback around a store purchase: a sound for the result, a pulse on the coin
 * total, a price tint and a pressed-button image. The pulse is a two-state timer that
 * StartAnimation arms and OnFrame advances until it disables itself. The price tint is pushed by
 * the wallet's money event between activation and deactivation, and by SetPrice. Target texts and
 * images are checked before use, so an unset one just shows nothing.
 */
#include "game/ui/store/StoreFeedback.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioManager.h"
#include "game/data/GameData.h"

namespace Vexmoor {

namespace {
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t)
{
    return engine::Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}
} // namespace

void StoreAudioButtonController::PlayPurchase(Data::PurhcaseResult result) const
{
    // Stays null for a result the switch does not list, which then plays nothing.
    const std::string* clip = nullptr;
    switch (result) {
    case Data::PurhcaseResult::Succesfull:
        clip = &m_purchaseClip;
        break;
    case Data::PurhcaseResult::InsuficienteMoney:
    case Data::PurhcaseResult::FullInventory:
        clip = &m_invalidPurchaseClip;
        break;
    }
    AudioManager* audio = AudioManager::Instance();
    if (clip == nullptr || clip->empty() || audio == nullptr) return;
    audio->Play(*clip, nullptr);
}

void StoreAudioButtonController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_purchaseClip", m_purchaseClip);
    engine::Field(visitor, "m_invalidPurchaseClip", m_invalidPurchaseClip);
}

void StoreTotalMoneyAnimation::StartAnimation()
{
    // Counts even when no target is set. Resetting time and state below makes a pulse already
    // under way begin again from the growing half.
    ++m_starts;
    m_time = 0.0f;
    m_state = State::In;
    if (engine::Text* text = m_target.get()) {
        text->SetColor(m_invaledPurchaseColor);
        text->transform()->SetLocalScale(m_startScale);
    }
    SetEnabled(true);
}

void StoreTotalMoneyAnimation::OnFrame()
{
    // m_time is progress through the current half, not seconds: at speed 2 a 0.1 s frame adds 0.2,
    // taking a 1.0 to 1.3 scale to 1.06. Unscaled time keeps the pulse running while game time is
    // paused.
    m_time += m_speed * engine::Time::unscaledDeltaTime();
    engine::Text* text = m_target.get();
    // The last frame of a half usually overshoots 1; clamping makes the scale land exactly on its
    // end value.
    const float t = std::clamp(m_time, 0.0f, 1.0f);
    if (m_state == State::In) {
        if (text != nullptr) text->transform()->SetLocalScale(Lerp(m_startScale, m_endScale, t));
        if (m_time > 1.0f) {
            // The overshoot is dropped, so the shrinking half starts from 0.
            m_time = 0.0f;
            m_state = State::Out;
        }
        return;
    }
    if (text != nullptr) text->transform()->SetLocalScale(Lerp(m_endScale, m_startScale, t));
    if (m_time > 1.0f) {
        if (text != nullptr) text->SetColor(m_defaultColor);
        SetEnabled(false);
    }
}

void StoreTotalMoneyAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
    engine::Field(visitor, "m_defaultColor", m_defaultColor);
    engine::Field(visitor, "m_invaledPurchaseColor", m_invaledPurchaseColor);
    engine::Field(visitor, "m_endScale", m_endScale);
    engine::Field(visitor, "m_startScale", m_startScale);
    engine::Field(visitor, "m_speed", m_speed);
}

void StorePriceColorController::OnActivate()
{
    if (Data::GameData* game = Data::GameData::Instance()) {
        game->Player().OnChangeMoney.Add(this, &StorePriceColorController::Recolor);
        // Set only after a real subscription, so OnDeactivate removes nothing that was not added.
        m_subscribed = true;
    }
}

void StorePriceColorController::OnDeactivate()
{
    if (!m_subscribed) return;
    m_subscribed = false;
    if (Data::GameData* game = Data::GameData::Instance())
        game->Player().OnChangeMoney.Remove(this, &StorePriceColorController::Recolor);
}

void StorePriceColorController::SetPrice(int price)
{
    m_price = price;
    const Data::GameData* game = Data::GameData::Instance();
    // Without game data the balance counts as 0, so any positive price gets the warning colour.
    Recolor(game != nullptr ? game->Player().Money() : 0);
}

void StorePriceColorController::Recolor(int money)
{
    // An exact balance is enough: 100 coins against a price of 100 keep the default colour, 99 do
    // not.
    if (engine::Text* text = m_target.get())
        text->SetColor(money < m_price ? m_invaledPurchaseColor : m_defaultColor);
}

void StorePriceColorController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
    engine::Field(visitor, "m_defaultColor", m_defaultColor);
    engine::Field(visitor, "m_invaledPurchaseColor", m_invaledPurchaseColor);
}

void StoreButtonClickEffect::OnActivate()
{
    Show(false);
}

void StoreButtonClickEffect::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    Show(true);
}

void StoreButtonClickEffect::OnPointerExit(engine::PointerEventData& /*eventData*/)
{
    // Sliding off hides the image though the pointer is still held; only a new press shows it
    // again.
    Show(false);
}

void StoreButtonClickEffect::OnPointerUp(engine::PointerEventData& /*eventData*/)
{
    Show(false);
}

void StoreButtonClickEffect::Show(bool shown)
{
    if (engine::Image* image = m_target.get()) image->SetEnabled(shown);
}

void StoreButtonClickEffect::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
}

} // namespace Vexmoor
