#pragma once

#include "engine/scene/Behaviour.h"

namespace Vexmoor {

// Chooses the level ambience when its level scene starts ("Cementery", else "Subway", else "City",
// by the first flag set) and stops it when it is destroyed with the scene.
class SoundAmbienceSelector final : public engine::Behaviour
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool m_cementeryOutside = false;
    bool m_subway = false;
    bool m_city = false;
};

} // namespace Vexmoor
