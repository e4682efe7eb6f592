/*
 * Ties C++ classes to the text names under which scenes and assets refer to them.
 * RegisterMenuTypes is the one entry point and runs four steps in turn: menus, screen parts,
 * widgets and finally button handlers. Components, assets and methods go into the registry passed
 * in, while the animator state behaviours go into a global registry of their own. Nothing is
 * created or opened here; the functions only fill lookup tables, so they have to run before
 * content that uses these names is loaded.
 */
#include "game/ui/menus/MenuTypes.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "game/ui/hud/Dialogue.h"
#include "game/ui/hud/DialogueController.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/Comic.h"
#include "game/ui/menus/ConfigMenu.h"
#include "game/ui/menus/HomeLevelButton.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/ImageSliderController.h"
#include "game/ui/menus/IntroMenu.h"
#include "game/ui/menus/LS_CharacterController.h"
#include "game/ui/menus/LS_Displayers.h"
#include "game/ui/menus/LS_IntroController.h"
#include "game/ui/menus/LS_NoiseShader.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PauseMenu.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/menus/ProgressBar.h"
#include "game/ui/menus/ServicesMenu.h"
#include "game/ui/menus/Talk.h"
#include "game/ui/menus/TalkController.h"
#include "game/ui/results/AchievementsMenu.h"
#include "game/ui/results/RankingMenu.h"
#include "game/ui/results/ScoreMenu.h"
#include "game/ui/results/StatsMenu.h"
#include "game/ui/store/BulletsMenu.h"
#include "game/ui/store/StoreMenu.h"
#include "game/ui/widgets/AnimatorWidgets.h"
#include "game/ui/widgets/CanvasFadeController.h"
#include "game/ui/widgets/ImageWidgets.h"
#include "game/ui/widgets/RadarIcon.h"

namespace Vexmoor {

namespace {

// Registers the menu components, with the HUD last because it alone depends on what the registry
// already holds. A build that brings its own HUD must therefore register it before
// RegisterMenuTypes is called; the null check then leaves that entry in place.
void RegisterMenus(engine::TypeRegistry& registry)
{
    // The manager is a component too, since it lives on an object, but it is not a menu.
    // Registering a menu class here also does not make it pushable: MenuManager::AddMenu has to
    // pair the type with a scene name separately, and a push of a type without that pairing
    // returns null.
    registry.RegisterComponent<MenuManager>("MenuManager");
    registry.RegisterComponent<IntroMenu>("IntroMenu");
    registry.RegisterComponent<ProgressBar>("ProgressBar");
    registry.RegisterComponent<HomeMapMenu>("HomeMapMenu");
    // ChapterMenu and WorldMenu have no header of their own name in the include list; their
    // declarations arrive through one of the other menu headers, so an include that looks unused
    // may still be needed.
    registry.RegisterComponent<ChapterMenu>("ChapterMenu");
    registry.RegisterComponent<WorldMenu>("WorldMenu");
    registry.RegisterComponent<LevelSelectorMenu>("LevelSelectorMenu");
    registry.RegisterComponent<ConfigMenu>("ConfigMenu");
    registry.RegisterComponent<LoadingMenu>("LoadingMenu");
    registry.RegisterComponent<PopupMenu>("PopupMenu");
    registry.RegisterComponent<PauseMenu>("PauseMenu");
    registry.RegisterComponent<ServicesMenu>("ServicesMenu");
    registry.RegisterComponent<StoreMenu>("StoreMenu");
    registry.RegisterComponent<ScoreMenu>("ScoreMenu");
    registry.RegisterComponent<StatsMenu>("StatsMenu");
    registry.RegisterComponent<RankingMenu>("RankingMenu");
    registry.RegisterComponent<AchievementsMenu>("AchievementsMenu");
    registry.RegisterComponent<BulletsMenu>("BulletsMenu");
    // A build may put a HUD of its own under the name first.
    if (registry.FindComponent("HudMenu") == nullptr) registry.RegisterComponent<UI::Hud::HudMenu>("HudMenu");
}

// The using directive lets classes from UI::LevelSelector be written without their namespace. The
// registered strings leave the namespace out as well, so two classes with the same short name in
// different namespaces would compete for one key.
void RegisterScreenParts(engine::TypeRegistry& registry)
{
    using namespace UI::LevelSelector;
    registry.RegisterComponent<HomeLevelButtonsController>("HomeLevelButtonsController");
    registry.RegisterComponent<HomeLevelButton>("HomeLevelButton");
    registry.RegisterComponent<HomeLevelCompletedBar>("HomeLevelCompletedBar");
    // The string repeats the spelling of the class exactly. The compiler checks the class name but
    // not the text, so correcting the spelling in the string alone would still build while lookups
    // by the old name stopped finding the component.
    registry.RegisterComponent<HomeDifficultyLigth>("HomeDifficultyLigth");
    registry.RegisterComponent<HomeDayDisplay>("HomeDayDisplay");
    registry.RegisterComponent<HomeDemo>("HomeDemo");
    registry.RegisterComponent<LS_ChapterDisplayer>("LS_ChapterDisplayer");
    registry.RegisterComponent<LS_TitleDisplayer>("LS_TitleDisplayer");
    registry.RegisterComponent<LS_IconDisplayer>("LS_IconDisplayer");
    registry.RegisterComponent<TextMirror>("TextMirror");
    registry.RegisterComponent<LS_IntroController>("LS_IntroController");
    registry.RegisterComponent<LS_IntroAnimation>("LS_IntroAnimation");
    registry.RegisterComponent<LS_TalkDisplayer>("LS_TalkDisplayer");
    registry.RegisterComponent<LS_CharacterController>("LS_CharacterController");
    registry.RegisterComponent<LS_Character>("LS_Character");
    // This key has a single l before the ending and is separate from DialogueController further
    // down, which has two. They are different classes, so neither name can stand in for the other.
    registry.RegisterComponent<LS_DialogueControler>("LS_DialogueControler");
    registry.RegisterComponent<LS_CharacterAnimation>("LS_CharacterAnimation");
    registry.RegisterComponent<DialogueAnimation>("DialogueAnimation");
    registry.RegisterComponent<LS_NoiseShaderStartAnimation>("LS_NoiseShaderStartAnimation");
    registry.RegisterComponent<LS_NoiseShaderEndAnimation>("LS_NoiseShaderEndAnimation");
    registry.RegisterComponent<LS_NoiseGroupShader>("LS_NoiseGroupShader");
    registry.RegisterComponent<LS_NoiseImageShaderController>("LS_NoiseImageShaderController");
    registry.RegisterComponent<LS_NoiseTextShaderController>("LS_NoiseTextShaderController");
    registry.RegisterComponent<AnimatedNoiseController>("AnimatedNoiseController");
    registry.RegisterComponent<ImageSliderController>("ImageSliderController");
    // Comic is registered as a component, unlike the story and talk types at the end of this
    // function, which are assets.
    registry.RegisterComponent<Comic>("Comic");
    registry.RegisterComponent<TalkController>("TalkController");
    registry.RegisterComponent<DialogueController>("DialogueController");
    // These three go through RegisterAsset because they are content objects rather than components
    // attached to a game object. Talk and Dialogue each sit beside a component whose name adds
    // Controller, and both halves of such a pair need their own registration.
    registry.RegisterAsset<Talk>("Talk");
    registry.RegisterAsset<StoryAsset>("StoryAsset");
    registry.RegisterAsset<Dialogue>("Dialogue");
}

// Fills two registries: the components go to the one passed in, the state behaviours to the global
// one.
void RegisterWidgets(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<CanvasFadeController>("CanvasFadeController");
    registry.RegisterComponent<RadarIcon>("RadarIcon");
    registry.RegisterComponent<GridLayoutGroupDinamycSize>("GridLayoutGroupDinamycSize");
    registry.RegisterComponent<AutoSetNativeSizeImage>("AutoSetNativeSizeImage");
    registry.RegisterComponent<VersionNumberRenderer>("VersionNumberRenderer");
    registry.RegisterComponent<BasicImageAlphaAnimation>("BasicImageAlphaAnimation");
    registry.RegisterComponent<BasicAnimationRotation>("BasicAnimationRotation");
    registry.RegisterComponent<AnimationLineRenderer>("AnimationLineRenderer");
    registry.RegisterComponent<AnimatorSpeedSetter>("AnimatorSpeedSetter");
    // This registry is fetched from a global accessor and ignores the parameter. Calling
    // RegisterMenuTypes with a second TypeRegistry therefore fills that one with components but
    // writes the behaviours to the same shared place again.
    engine::StateMachineBehaviourRegistry& behaviours = engine::StateMachineBehaviourRegistry::Global();
    // Animator state behaviours are not components, so looking for these two names among the
    // components registered above finds nothing.
    behaviours.Register<AnimatorStateSetActiveObject>("AnimatorStateSetActiveObject");
    behaviours.Register<AnimatorStateCompleteComic>("AnimatorStateCompleteComic");
}

// The handlers the screens' scenes bind to their buttons.
void RegisterHandlers(engine::TypeRegistry& registry)
{
    // Each entry joins a class, a text name and a member function. Renaming the method breaks the
    // build here, but a changed string does not, so the text must be kept in step with the scenes
    // by hand. The methods also have to be accessible from this function, which in practice means
    // public.
    registry.RegisterMethod<IntroMenu>("OnPolicyAccept", &IntroMenu::OnPolicyAccept);
    registry.RegisterMethod<IntroMenu>("OnPolicyURL", &IntroMenu::OnPolicyURL);
    registry.RegisterMethod<PopupMenu>("OnRedButtonPress", &PopupMenu::OnRedButtonPress);
    registry.RegisterMethod<PopupMenu>("OnBlueButtonPress", &PopupMenu::OnBlueButtonPress);
    registry.RegisterMethod<PopupMenu>("OnOkButtonPress", &PopupMenu::OnOkButtonPress);
    registry.RegisterMethod<HomeMapMenu>("OnConfig", &HomeMapMenu::OnConfig);
    // OnConfig and OnOpenCofig are two separate handlers of the same menu. A scene may be bound to
    // either name, so both entries have to stay even though they read alike.
    registry.RegisterMethod<HomeMapMenu>("OnOpenCofig", &HomeMapMenu::OnOpenCofig);
    registry.RegisterMethod<HomeMapMenu>("OnGamesService", &HomeMapMenu::OnGamesService);
    registry.RegisterMethod<HomeMapMenu>("OnLeaderboard", &HomeMapMenu::OnLeaderboard);
    registry.RegisterMethod<HomeMapMenu>("OnAchievements", &HomeMapMenu::OnAchievements);
    registry.RegisterMethod<HomeMapMenu>("OnStore", &HomeMapMenu::OnStore);
    registry.RegisterMethod<HomeMapMenu>("OnOpenStoryLevels", &HomeMapMenu::OnOpenStoryLevels);
    registry.RegisterMethod<HomeMapMenu>("OnMuteMusic", &HomeMapMenu::OnMuteMusic);
    registry.RegisterMethod<HomeDemo>("OnClose", &HomeDemo::OnClose);
    registry.RegisterMethod<HomeDemo>("OnOpenLink", &HomeDemo::OnOpenLink);
    registry.RegisterMethod<ChapterMenu>("OnChapterOne", &ChapterMenu::OnChapterOne);
    registry.RegisterMethod<WorldMenu>("OnContinue", &WorldMenu::OnContinue);
    registry.RegisterMethod<WorldMenu>("OnPress", &WorldMenu::OnPress);
    // OnBack is registered again for LS_TalkDisplayer near the end. The template argument keeps
    // the two apart, so a method name needs to be unique only within its class.
    registry.RegisterMethod<LevelSelectorMenu>("OnBack", &LevelSelectorMenu::OnBack);
    registry.RegisterMethod<LevelSelectorMenu>("OnNextLevel", &LevelSelectorMenu::OnNextLevel);
    registry.RegisterMethod<LevelSelectorMenu>("OnPrevLevel", &LevelSelectorMenu::OnPrevLevel);
    registry.RegisterMethod<LevelSelectorMenu>("OnPlay", &LevelSelectorMenu::OnPlay);
    registry.RegisterMethod<ConfigMenu>("OnOpenGlovalMenu", &ConfigMenu::OnOpenGlovalMenu);
    registry.RegisterMethod<ConfigMenu>("OnOpenControlMenu", &ConfigMenu::OnOpenControlMenu);
    registry.RegisterMethod<ConfigMenu>("OnOpenSystemMenu", &ConfigMenu::OnOpenSystemMenu);
    registry.RegisterMethod<ConfigMenu>("OnDisableAutoshot", &ConfigMenu::OnDisableAutoshot);
    registry.RegisterMethod<ConfigMenu>("OnEnableAutoshot", &ConfigMenu::OnEnableAutoshot);
    registry.RegisterMethod<ConfigMenu>("OnUpVolume", &ConfigMenu::OnUpVolume);
    registry.RegisterMethod<ConfigMenu>("OnDownVolume", &ConfigMenu::OnDownVolume);
    registry.RegisterMethod<ConfigMenu>("OnUpSensivility", &ConfigMenu::OnUpSensivility);
    registry.RegisterMethod<ConfigMenu>("OnDownSensivility", &ConfigMenu::OnDownSensivility);
    registry.RegisterMethod<ConfigMenu>("OnQualityLow", &ConfigMenu::OnQualityLow);
    registry.RegisterMethod<ConfigMenu>("OnQualityMidle", &ConfigMenu::OnQualityMidle);
    registry.RegisterMethod<ConfigMenu>("OnQualityHight", &ConfigMenu::OnQualityHight);
    registry.RegisterMethod<ConfigMenu>("On30Fps", &ConfigMenu::On30Fps);
    registry.RegisterMethod<ConfigMenu>("On60Fps", &ConfigMenu::On60Fps);
    registry.RegisterMethod<ConfigMenu>("OnEnableShadow", &ConfigMenu::OnEnableShadow);
    // This name is spelled differently from its counterpart OnEnableShadow, so a text search for
    // Shadow finds only one of the pair.
    registry.RegisterMethod<ConfigMenu>("OnDisableSahdow", &ConfigMenu::OnDisableSahdow);
    // Every language has a method of its own instead of one handler with a parameter, so offering
    // another language in this style takes a new method and a new entry here.
    registry.RegisterMethod<ConfigMenu>("OnEnglish", &ConfigMenu::OnEnglish);
    registry.RegisterMethod<ConfigMenu>("OnSpanish", &ConfigMenu::OnSpanish);
    registry.RegisterMethod<ConfigMenu>("OnFrench", &ConfigMenu::OnFrench);
    registry.RegisterMethod<ConfigMenu>("OnGerman", &ConfigMenu::OnGerman);
    registry.RegisterMethod<ConfigMenu>("OnRuassian", &ConfigMenu::OnRuassian);
    registry.RegisterMethod<ConfigMenu>("OnPortugues", &ConfigMenu::OnPortugues);
    registry.RegisterMethod<ConfigMenu>("OnCancel", &ConfigMenu::OnCancel);
    registry.RegisterMethod<ConfigMenu>("OnConfirm", &ConfigMenu::OnConfirm);
    registry.RegisterMethod<ConfigMenu>("OnViewPolicy", &ConfigMenu::OnViewPolicy);
    registry.RegisterMethod<ConfigMenu>("OnRevokePolicy", &ConfigMenu::OnRevokePolicy);
    // The first six PauseMenu names, from OnDisableAutoshot to OnDownSensivility, repeat those of
    // ConfigMenu but point to PauseMenu's own methods. Changing or removing a handler in one menu
    // leaves the other's registration as it was.
    registry.RegisterMethod<PauseMenu>("OnDisableAutoshot", &PauseMenu::OnDisableAutoshot);
    registry.RegisterMethod<PauseMenu>("OnEnableAutoshot", &PauseMenu::OnEnableAutoshot);
    registry.RegisterMethod<PauseMenu>("OnUpVolume", &PauseMenu::OnUpVolume);
    registry.RegisterMethod<PauseMenu>("OnDownVolume", &PauseMenu::OnDownVolume);
    registry.RegisterMethod<PauseMenu>("OnUpSensivility", &PauseMenu::OnUpSensivility);
    registry.RegisterMethod<PauseMenu>("OnDownSensivility", &PauseMenu::OnDownSensivility);
    registry.RegisterMethod<PauseMenu>("OnHome", &PauseMenu::OnHome);
    registry.RegisterMethod<PauseMenu>("OnConfig", &PauseMenu::OnConfig);
    registry.RegisterMethod<PauseMenu>("OnClose", &PauseMenu::OnClose);
    registry.RegisterMethod<PauseMenu>("OnRestart", &PauseMenu::OnRestart);
    registry.RegisterMethod<ServicesMenu>("OnHome", &ServicesMenu::OnHome);
    registry.RegisterMethod<ServicesMenu>("OnDeleteCloudSave", &ServicesMenu::OnDeleteCloudSave);
    registry.RegisterMethod<ServicesMenu>("OnAuthenticate", &ServicesMenu::OnAuthenticate);
    registry.RegisterMethod<ServicesMenu>("OnSignOut", &ServicesMenu::OnSignOut);
    // The entry is tied to the type UI::Hud::HudMenu and not to the component name, and it is made
    // even when a build has already put another HUD under "HudMenu".
    registry.RegisterMethod<UI::Hud::HudMenu>("OpenPause", &UI::Hud::HudMenu::OpenPause);
    // The full namespace is needed here because the using directive in RegisterScreenParts ends
    // with that function.
    registry.RegisterMethod<UI::LevelSelector::LS_TalkDisplayer>(
        "OnBack", &UI::LevelSelector::LS_TalkDisplayer::OnBack);
    registry.RegisterMethod<UI::LevelSelector::LS_TalkDisplayer>(
        "OnNext", &UI::LevelSelector::LS_TalkDisplayer::OnNext);
}

} // namespace

// The handlers come last, when their classes have already been registered as components by the
// first two steps; the exception is UI::Hud::HudMenu when its name was taken. A new menu with
// buttons needs an entry in both RegisterMenus and RegisterHandlers.
void RegisterMenuTypes(engine::TypeRegistry& registry)
{
    RegisterMenus(registry);
    RegisterScreenParts(registry);
    RegisterWidgets(registry);
    RegisterHandlers(registry);
}

} // namespace Vexmoor
