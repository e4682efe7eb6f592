/*
 * Enters the in-game HUD's classes into the engine's type registries, so that they can be reached
 * by name. RegisterHudTypes is the entry point and calls four helpers in turn, which split the
 * work into widgets, touch controls, overlays and conversations. A registration pairs a C++ type
 * or member function with a string, and that string is a key of its own that does not follow a
 * rename in C++. The entries go into the registry the caller passes, except for one animation
 * behaviour that goes into a global registry.
 */
#include "game/ui/hud/HudTypes.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "game/ui/hud/CrosshairController.h"
#include "game/ui/hud/Dialogue.h"
#include "game/ui/hud/DialogueController.h"
#include "game/ui/hud/FeedbackTextsManager.h"
#include "game/ui/hud/FloatinDialogueSpawner.h"
#include "game/ui/hud/FloatingDialogue.h"
#include "game/ui/hud/FloatingDialogueManager.h"
#include "game/ui/hud/HUDButtonFeedback.h"
#include "game/ui/hud/HUDDisspateImages.h"
#include "game/ui/hud/HUDFadeController.h"
#include "game/ui/hud/HUDFadeImages.h"
#include "game/ui/hud/HUDHitMessage.h"
#include "game/ui/hud/HUDLevelEndAnimation.h"
#include "game/ui/hud/HUDMoveButton.h"
#include "game/ui/hud/HUDObjective.h"
#include "game/ui/hud/HUDObjectiveAnimation.h"
#include "game/ui/hud/HUDObjectivesController.h"
#include "game/ui/hud/HUDPathfindingArrow.h"
#include "game/ui/hud/HUDPlayerButton.h"
#include "game/ui/hud/HUDScopeController.h"
#include "game/ui/hud/HUDShotButton.h"
#include "game/ui/hud/HUDWeaponPreview.h"
#include "game/ui/hud/HealthBar.h"
#include "game/ui/hud/HudDebuger.h"
#include "game/ui/hud/HudFullscreenDialogue.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/hud/HudMessage.h"
#include "game/ui/hud/HudPickIcon.h"
#include "game/ui/hud/HudZombieArrowController.h"
#include "game/ui/widgets/UIImageAlphaAnimation.h"

namespace Vexmoor {

namespace {

// The using directive is local to this function, so the UI::Hud names resolve here without being
// opened to the rest of the namespace. A new widget needs its header included above as well as a
// line here.
void RegisterHudWidgets(engine::TypeRegistry& registry)
{
    using namespace UI::Hud;
    // The template argument picks the class and the string is its key. The two are kept identical,
    // odd spellings included: HUDDisspateImages is registered under exactly that name. If only the
    // string changed, data still holding the old name would no longer match it.
    registry.RegisterComponent<HudMenu>("HudMenu");
    registry.RegisterComponent<HudMessage>("HudMessage");
    registry.RegisterComponent<HudPickIcon>("HudPickIcon");
    registry.RegisterComponent<HUDHitMessage>("HUDHitMessage");
    registry.RegisterComponent<HudDebuger>("HudDebuger");
    registry.RegisterComponent<HUDLevelEndAnimation>("HUDLevelEndAnimation");
    registry.RegisterComponent<HUDObjectivesController>("HUDObjectivesController");
    registry.RegisterComponent<HUDObjective>("HUDObjective");
    // Some classes, such as this one and HUDDamageController, have no header of their own name in
    // the include list. Their declarations arrive with another header, so an include that looks
    // spare may be needed.
    registry.RegisterComponent<HUDObjectiveCounter>("HUDObjectiveCounter");
    registry.RegisterComponent<HUDObjectiveCompleteIcon>("HUDObjectiveCompleteIcon");
    registry.RegisterComponent<HUDObjectiveAnimation>("HUDObjectiveAnimation");
    registry.RegisterComponent<HUDFadeController>("HUDFadeController");
    registry.RegisterComponent<HUDDamageController>("HUDDamageController");
    registry.RegisterComponent<HUDDeadController>("HUDDeadController");
    registry.RegisterComponent<HUDSceneChangeController>("HUDSceneChangeController");
    registry.RegisterComponent<HUDDisspateImages>("HUDDisspateImages");
    registry.RegisterComponent<HUDWeaponPreview>("HUDWeaponPreview");
    registry.RegisterComponent<HUDWeaponPreviewItem>("HUDWeaponPreviewItem");
    registry.RegisterComponent<CrosshairController>("CrosshairController");
    registry.RegisterComponent<HUDScopeController>("HUDScopeController");
    registry.RegisterComponent<HUDPathfindingArrow>("HUDPathfindingArrow");
    registry.RegisterComponent<HudZombieArrowController>("HudZombieArrowController");
    registry.RegisterComponent<HudFullscreenDialogue>("HudFullscreenDialogue");
    // A handler is registered apart from its component, as a class, a name and a member pointer,
    // so renaming the method means looking at this string too.
    registry.RegisterMethod<HudMenu>("OnCompletedShielAnimation", &HudMenu::OnCompletedShielAnimation);
}

// Registers the controls as components first, then the handlers that are bound by name. Only the
// two feedback classes and HUDResetPosition have such handlers; the other controls are registered
// as components alone.
void RegisterTouchControls(engine::TypeRegistry& registry)
{
    using namespace UI::Hud;
    registry.RegisterComponent<HUDFlipButton>("HUDFlipButton");
    registry.RegisterComponent<HUDChangeWeaponButton>("HUDChangeWeaponButton");
    registry.RegisterComponent<HUDPauseButton>("HUDPauseButton");
    registry.RegisterComponent<HUDReloadButton>("HUDReloadButton");
    registry.RegisterComponent<HUDShotButton>("HUDShotButton");
    registry.RegisterComponent<HUDThrowGrenadeButton>("HUDThrowGrenadeButton");
    registry.RegisterComponent<HUDThrowC4Button>("HUDThrowC4Button");
    registry.RegisterComponent<HUDMoveButton>("HUDMoveButton");
    registry.RegisterComponent<HUDLookButton>("HUDLookButton");
    registry.RegisterComponent<HUDButtonFeedback>("HUDButtonFeedback");
    registry.RegisterComponent<HUDStickFeedback>("HUDStickFeedback");
    registry.RegisterComponent<HUDResetPosition>("HUDResetPosition");
    // OnPress and OnRelease are registered for two classes, and the template argument is what
    // tells the entries apart.
    registry.RegisterMethod<HUDButtonFeedback>("OnPress", &HUDButtonFeedback::OnPress);
    registry.RegisterMethod<HUDButtonFeedback>("OnRelease", &HUDButtonFeedback::OnRelease);
    registry.RegisterMethod<HUDStickFeedback>("OnPress", &HUDStickFeedback::OnPress);
    registry.RegisterMethod<HUDStickFeedback>("OnMove", &HUDStickFeedback::OnMove);
    registry.RegisterMethod<HUDStickFeedback>("OnRelease", &HUDStickFeedback::OnRelease);
    registry.RegisterMethod<HUDResetPosition>("ResetToDefaultPosition",
                                              &HUDResetPosition::ResetToDefaultPosition);
}

// No using directive is needed here: these classes are found from the enclosing namespaces, unlike
// the widgets and touch controls.
void RegisterOverlays(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<FloatingDialogueManager>("FloatingDialogueManager");
    registry.RegisterComponent<FloatingDialogue>("FloatingDialogue");
    registry.RegisterComponent<FloatinDialogueSpawner>("FloatinDialogueSpawner");
    registry.RegisterComponent<FeedbackTextsManager>("FeedbackTextsManager");
    registry.RegisterComponent<FeedbackText>("FeedbackText");
    registry.RegisterComponent<HealthBar>("HealthBar");
    // A state machine behaviour is not a component, so it has a registry of its own. That one is
    // global: this line takes effect there whichever registry the caller passed.
    engine::StateMachineBehaviourRegistry::Global().Register<FeedbackTextFinish>("FeedbackTextFinish");
}

void RegisterConversations(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<DialogueController>("DialogueController");
    // These two are content assets rather than components on an object, hence RegisterAsset.
    registry.RegisterAsset<Dialogue>("Dialogue");
    registry.RegisterAsset<DialogueDatabase>("DialogueDatabase");
}

} // namespace

// No class appears in two of the groups, so one call registers each class once.
void RegisterHudTypes(engine::TypeRegistry& registry)
{
    RegisterHudWidgets(registry);
    RegisterTouchControls(registry);
    RegisterOverlays(registry);
    RegisterConversations(registry);
}

} // namespace Vexmoor
