#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace Vexmoor {

// A list of textures and the texture array made from them by the editor's tools ("Quorvel/Rendering/
// TextureArrayGenerator"); kept as content, read by no code of the game.
class TextureArrayAsset final : public engine::ScriptableAsset
{
public:
    std::vector<engine::Ref<engine::Texture>> textures;
    engine::Ref<engine::Object> textureArray;

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        engine::ScriptableAsset::VisitFields(visitor);
        engine::Field(visitor, "textures", textures);
        engine::Field(visitor, "textureArray", textureArray);
    }
};

} // namespace Vexmoor
