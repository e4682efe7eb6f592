#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"
#include "game/data/SkinID.h"

namespace Vexmoor::Weapons {

// One skin of a weapon: its identity, store icon, the material its weapon renderers wear and the
// material of the store preview. Equal to a SkinID when its id is that id.
struct SkinSettings
{
    Data::SkinID id = Data::SkinID::None;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Material> material;
    engine::Ref<engine::Material> storeMaterial;

    bool Equals(Data::SkinID skin) const { return id == skin; }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Weapons
