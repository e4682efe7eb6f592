#pragma once

#include <initializer_list>
#include <string>

#include "WeaponsTestSupport.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/animations/WeaponAnimation.h"

namespace weapontest {

// The sample automatic guns: built, reset and raised as the player does it, owning `bullets` of their
// first ammunition kind, with the attachments a test fits bought and fitted in the saved record first.
class AutoGunsTest : public WeaponsTest
{
protected:
    template <class Kind>
    Kind& Build(const char* path, std::initializer_list<Vexmoor::Weapons::AttachmentId> fitted = {},
                int bullets = 400)
    {
        definition = &OwnedDefinition(path, bullets);
        for (Vexmoor::Weapons::AttachmentId id : fitted)
            definition->UnlockAttachment(id);
        return dynamic_cast<Kind&>(BuildAndRaise(*definition));
    }

    // The shots on the running level's scoreboard.
    int Shots() const { return level->scoreboard->stats().shots; }
    engine::Animator& Animator(const Vexmoor::Weapons::Weapon& weapon) const
    {
        return *weapon.AnimatorController()->animator();
    }
    // The path of one of the built gun's sounds ("/ShootLoop", ...).
    std::string SoundPath(const char* suffix) const
    {
        return "event:/Sounds/Weapons/" + definition->name() + suffix;
    }

    Vexmoor::Weapons::WeaponSettings* definition = nullptr;
};

} // namespace weapontest
