#pragma once

#include <cstdint>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/data/PurhcaseResult.h"

namespace Vexmoor {

// The store's purchase sounds: Succesfull plays the purchase clip, InsuficienteMoney and FullInventory
// the invalid-purchase clip, as one-shots without a position; an empty path plays nothing.
class StoreAudioButtonController final : public Script
{
public:
    void PlayPurchase(Data::PurhcaseResult result) const;

    void SetClips(std::string purchase, std::string invalidPurchase)
    {
        m_purchaseClip = std::move(purchase);
        m_invalidPurchaseClip = std::move(invalidPurchase);
    }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    std::string m_purchaseClip;
    std::string m_invalidPurchaseClip;
};

// The warning pulse on the shown coin total when a purchase lacks coins: the text turns to the warning
// colour, grows from m_startScale to m_endScale and back (each half 1 / m_speed seconds of real time),
// then takes its default colour again and the component switches itself off. A new start restarts it.
class StoreTotalMoneyAnimation final : public Script
{
public:
    enum class State : std::int32_t
    {
        In = 0,
        Out = 1,
    };

    void StartAnimation();
    // How many times the warning was started (a count for whoever watches the store).
    int Starts() const { return m_starts; }
    State state() const { return m_state; }
    void SetTarget(engine::Text* target) { m_target = target; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;

private:
    engine::Ref<engine::Text> m_target;
    engine::Color m_defaultColor = engine::Color::white();
    engine::Color m_invaledPurchaseColor = engine::Color::white();
    engine::Vector3 m_endScale{1.3f, 1.3f, 1.3f};
    engine::Vector3 m_startScale{1.0f, 1.0f, 1.0f};
    float m_speed = 2.0f;
    float m_time = 0.0f;
    State m_state = State::In;
    int m_starts = 0;
};

// Tints a price by affordability: the warning colour while the wallet holds fewer coins than the
// price, else the default colour; recoloured at SetPrice and at every change of the balance while
// active.
class StorePriceColorController final : public Script
{
public:
    void SetPrice(int price);
    int Price() const { return m_price; }
    void SetTarget(engine::Text* target, engine::Color defaultColor, engine::Color warningColor)
    {
        m_target = target;
        m_defaultColor = defaultColor;
        m_invaledPurchaseColor = warningColor;
    }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void Recolor(int money);

    engine::Ref<engine::Text> m_target;
    engine::Color m_defaultColor = engine::Color::white();
    engine::Color m_invaledPurchaseColor = engine::Color::white();
    int m_price = 0;
    bool m_subscribed = false;
};

// Shows an image while its object is pressed.
class StoreButtonClickEffect final : public Script,
                                     public engine::IPointerDownHandler,
                                     public engine::IPointerExitHandler,
                                     public engine::IPointerUpHandler
{
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;

private:
    void Show(bool shown);

    engine::Ref<engine::Image> m_target;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::StoreTotalMoneyAnimation::State>
{
    static constexpr EnumEntry entries[] = {{"In", 0}, {"Out", 1}};
};
