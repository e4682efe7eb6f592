#pragma once

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Ref.h"
#include "game/data/PropType.h"

namespace engine {
class Sprite;
}

namespace Vexmoor {
class LanguageKey;
}

namespace Vexmoor::Data {

// The settings asset of one store gadget (editor menu "Quorvel/Prop"): its type, store texts and
// icons, and its saved state in the current game (GameData; without one the state operations throw
// engine::InvalidOperationException).
class PropSettings : public engine::ScriptableAsset
{
public:
    struct Info
    {
        engine::Ref<LanguageKey> title;
        engine::Ref<LanguageKey> info;
        engine::Ref<LanguageKey> subInfo;
        void VisitFields(engine::FieldVisitor& visitor);
    };
    struct Icons
    {
        engine::Ref<engine::Sprite> main;
        engine::Ref<engine::Sprite> preview;
        void VisitFields(engine::FieldVisitor& visitor);
    };

    PropType type = PropType::Radar;
    Info info;
    Icons icons;

    // Marks the gadget bought, then switches it on.
    void Unlock();
    // Switches an owned gadget on / off.
    void Enable();
    void Disable();
    bool IsEnable() const;
    bool IsDisable() const;
    // The gadget's record (made when missing) is locked / unlocked.
    bool IsLock() const;
    bool IsUnlock() const;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor::Data
