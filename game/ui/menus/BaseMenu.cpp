/*
 * Gives menus their shared behaviour: input, drawing order, frame rate, shadows and popups. The
 * three component getters share one lookup, which SetSortingOrder, ReopenMenu and CloseMenu go
 * through. SetSortingOrder places the canvas and its particle effects, while ReopenMenu applies
 * the menu's own settings or the user's and CloseMenu only turns input off. Opening and leaving
 * menus goes through MenuManager.
 */
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/MenuUtility.h"

#include <string>

#include "engine/core/TypeName.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"
#include "game/data/GameData.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/menus/PopupMenuData.h"

namespace Vexmoor {

engine::Canvas* BaseMenu::Canvas()
{
    // The flag, not the pointers, marks the lookup as done, so a component missing at first use is
    // not searched for again, and one added later is not picked up.
    if (!m_componentsLooked) {
        m_componentsLooked = true;
        m_canvasGroup = GetComponent<engine::CanvasGroup>();
        m_canvas = GetComponent<engine::Canvas>();
        m_raycaster = GetComponent<engine::GraphicRaycaster>();
    }
    return m_canvas.get();
}

engine::CanvasGroup* BaseMenu::CanvasGroup()
{
    // Called for its lookup, which fills all three references; the returned canvas is not needed.
    Canvas();
    return m_canvasGroup.get();
}

engine::GraphicRaycaster* BaseMenu::GraphicRaycaster()
{
    Canvas();
    return m_raycaster.get();
}

// Remembers the order a renderer had when first seen. SetSortingOrder overwrites the renderer's
// own value, so this must run before that write, and later calls must answer from the list.
int BaseMenu::AuthoredSortingOrder(engine::Renderer& renderer)
{
    for (const AuthoredOrder& known : m_particleOrders)
        if (known.renderer.get() == &renderer) return known.order;
    m_particleOrders.push_back(
        AuthoredOrder{engine::Ref<engine::Renderer>(&renderer), renderer.sortingOrder()});
    return renderer.sortingOrder();
}

void BaseMenu::SetSortingOrder(int order)
{
    if (engine::Canvas* canvas = Canvas()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(order);
    }
    for (engine::ParticleSystem* particles : GetComponentsInChildren<engine::ParticleSystem>(false)) {
        auto* renderer = particles->GetComponent<engine::ParticleSystemRenderer>();
        if (renderer == nullptr) continue;
        // With an authored order of 2, a menu order of 10 gives 13 and a later 20 gives 23.
        // Reading the renderer's current order instead would add the earlier offset again at each
        // call.
        renderer->SetSortingOrder(order + AuthoredSortingOrder(*renderer) + 1);
    }
}

void BaseMenu::OnBackPress()
{
    MenuManager::Pop();
}

void BaseMenu::ReopenMenu()
{
    if (engine::CanvasGroup* group = CanvasGroup()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    // Replaces the canvas's order only; the particle renderers keep what SetSortingOrder gave
    // them.
    if (m_overrideSortinlayer)
        if (engine::Canvas* canvas = Canvas()) canvas->SetSortingOrder(m_sortingLayerOrder);
    // The user's settings are read at each call, so a change to them reaches this menu when it
    // next comes to the front.
    const int frameRate = m_overrideFrameRate ? m_frameRate : Data::GameData::MaxFrameRate();
    engine::Application::SetTargetFrameRate(frameRate);
    // A count of 2 waits for every second vertical blank, which on a 60 Hz display gives 30 frames
    // per second. Other rates, such as 60, use 1.
    if (IsReleaseBuild()) engine::QualitySettings::SetVSyncCount(frameRate == 30 ? 2 : 1);
    if (m_convertInActiveScene) engine::SceneManager::SetActiveScene(gameObject()->scene());
    const bool shadows = m_overrideShadows ? m_enableShadows : Data::GameData::EnableShadows();
    engine::QualitySettings::SetShadows(shadows ? engine::ShadowQuality::All
                                                : engine::ShadowQuality::Disable);
}

// Undoes only the input part of ReopenMenu; frame rate, shadows and active scene stay until
// something else sets them.
void BaseMenu::CloseMenu()
{
    if (engine::CanvasGroup* group = CanvasGroup()) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void BaseMenu::ShowPopup(const LanguageKey* message, const LanguageKey* redButton,
                         const LanguageKey* blueButton, std::function<void()> onRedButton,
                         std::function<void()> onBlueButton, bool pauseGame)
{
    // The texts are resolved now, so the popup gets finished strings rather than keys, and the two
    // actions are moved into the data that travels with the push.
    PopupMenuData data;
    data.text = MenuUtility::TextOf(message);
    data.redButtonText = MenuUtility::TextOf(redButton);
    data.blueButtonText = MenuUtility::TextOf(blueButton);
    data.redButtonAction = std::move(onRedButton);
    data.blueButtonAction = std::move(onBlueButton);
    data.pauseGame = pauseGame;
    MenuManager::Push<PopupMenu, PopupMenuData>(std::move(data), engine::LoadSceneMode::Additive);
}

void BaseMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    // The strings name the fields for the visitor, so they need the same care as the member names
    // when either is renamed.
    engine::Field(visitor, "m_overrideSortinlayer", m_overrideSortinlayer);
    engine::Field(visitor, "m_sortingLayerOrder", m_sortingLayerOrder);
    engine::Field(visitor, "m_overrideFrameRate", m_overrideFrameRate);
    engine::Field(visitor, "m_frameRate", m_frameRate);
    engine::Field(visitor, "m_overrideShadows", m_overrideShadows);
    engine::Field(visitor, "m_enableShadows", m_enableShadows);
    engine::Field(visitor, "m_convertInActiveScene", m_convertInActiveScene);
}

namespace detail {
void ThrowWrongMenuData(const BaseMenu& menu, const std::type_info& expected, const IMenuData& given)
{
    // The reference makes typeid report the dynamic type of the data, so the message names the
    // class that was really passed, not IMenuData.
    throw engine::InvalidOperationException("menu " + menu.name() + " opens with " +
                                            engine::ShortTypeName(expected) + ", not " +
                                            engine::ShortTypeName(typeid(given)));
}
} // namespace detail

} // namespace Vexmoor
