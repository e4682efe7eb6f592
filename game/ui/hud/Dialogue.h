#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace Vexmoor {

class LanguageKey;

// One spoken line of a talk: the speaker's portrait, the text, the side the speaker stands on, the
// typing speed (characters per second) and how long the finished line stays; the conversation is a
// linked list of lines (prev, next).
class Dialogue : public engine::ScriptableAsset
{
public:
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Sprite> talkIcon;
    engine::Ref<LanguageKey> text;
    bool isRightDirection = false;
    float speed = 30.0f;
    float delay = 0.5f;
    engine::Ref<Dialogue> prev;
    engine::Ref<Dialogue> next;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

// A list of lines, held as content only.
class DialogueDatabase : public engine::ScriptableAsset
{
public:
    std::vector<engine::Ref<Dialogue>> dialogues;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
