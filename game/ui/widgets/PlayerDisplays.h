#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/data/PlayerSettings.h"

namespace Vexmoor {

// The wallet's coins on a label, in the coin format ("." between thousands): written at activation and
// on each change of the balance that differs from the amount last written.
class UICoinDisplay final : public Script
{
public:
    int CurrentMoney() const { return m_currentMoney; }
    // The settings relaying the balance and the label (authored with the scene).
    void SetTargets(Data::PlayerSettings* settings, engine::Text* text)
    {
        m_playerSettings = settings;
        m_text = text;
    }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnChangeMoney(int amount);

    engine::Ref<Data::PlayerSettings> m_playerSettings;
    engine::Ref<engine::Text> m_text;
    int m_currentMoney = -1;
    bool m_subscribed = false;
};

// The player's rank level on a label, as a plain number, at activation.
class UIRankDisplay final : public Script
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;

private:
    engine::Ref<engine::Text> m_text;
};

// The badge of the player's rank on an image, at activation (no sprite when no badge range holds it).
class UIRankIcon final : public Script
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;

private:
    engine::Ref<Data::PlayerSettings> m_playerSettings;
    engine::Ref<engine::Image> m_icon;
};

} // namespace Vexmoor
