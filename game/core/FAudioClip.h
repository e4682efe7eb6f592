#pragma once

#include <string>

#include "engine/content/ScriptableAsset.h"

namespace Vexmoor {

// A settings asset naming one sound event by the parts of its path: "event:/Sounds/" + folder + "/"
// + type + "/" + sound, or without the type when it is empty.
class FAudioClip : public engine::ScriptableAsset
{
public:
    std::string folder;
    std::string type;
    std::string sound;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
