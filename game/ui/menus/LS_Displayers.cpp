/*
 * Turns one level's settings into what the player sees of it: a numbered caption, a quoted name
 * and the icon of its opening scene. The displayers don't depend on one another; each reads the
 * level when it is initialized and keeps nothing of it. The text mirror stands apart, working at
 * creation and needing no level.
 */
#include "game/ui/menus/LS_Displayers.h"
#include "game/ui/menus/MenuUtility.h"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"

namespace Vexmoor::UI::LevelSelector {

void LS_ChapterDisplayer::Languge::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "chapter", chapter);
    engine::Field(visitor, "mission", mission);
}

void LS_ChapterDisplayer::Initialize(const LevelSettings& level)
{
    engine::Text* label = Target();
    if (label == nullptr) return;
    const LevelDatabase* levels = m_levels.get();
    // Without a database the index is -1, so the caption ends in 0. With the key texts "Chapter"
    // and "Mission", chapter 2 and index 4, it reads "Chapter 2-Mission 5".
    const int index = levels != nullptr ? levels->IndexOf(level) : -1;
    label->SetText(fmt::format("{0} {1}-{2} {3}", MenuUtility::TextOf(m_languge.chapter.get()),
                               static_cast<int>(level.chapter), MenuUtility::TextOf(m_languge.mission.get()),
                               index + 1));
}

void LS_ChapterDisplayer::VisitFields(engine::FieldVisitor& visitor)
{
    TargetScript<engine::Text>::VisitFields(visitor);
    engine::Field(visitor, "m_levels", m_levels);
    engine::Field(visitor, "m_languge", m_languge);
}

void LS_TitleDisplayer::Initialize(const LevelSettings& level)
{
    if (engine::Text* label = Target())
        label->SetText("\"" + MenuUtility::TextOf(level.levelName.get()) + "\"");
}

void LS_IconDisplayer::Data::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "scene", scene);
    engine::Field(visitor, "icon", icon);
}

void LS_IconDisplayer::Initilize(const LevelSettings& level)
{
    const SceneSettings* first = nullptr;
    for (const LevelSettingScene& entry : level.scenes) {
        first = entry.sceneSettings.get();
        if (first != nullptr) break;
    }
    if (first == nullptr) return;
    // Scenes are compared by identity: several icons may share a scene and show together, an icon
    // without a scene is hidden, and if nothing matches they all are.
    for (const Data& icon : m_icons)
        if (engine::Image* image = icon.icon.get()) image->gameObject()->SetActive(icon.scene.get() == first);
}

void LS_IconDisplayer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_icons", m_icons);
}

void TextMirror::OnCreate()
{
    Script::OnCreate();
    for (engine::Text* text : GetComponentsInChildren<engine::Text>(true)) {
        engine::Transform* mirrored = text->transform();
        engine::Vector3 scale = mirrored->localScale();
        // Flipping the sign keeps the authored size: 1.5 becomes -1.5. A second pass would undo
        // the first.
        scale.x = -scale.x;
        mirrored->SetLocalScale(scale);
    }
}

} // namespace Vexmoor::UI::LevelSelector
