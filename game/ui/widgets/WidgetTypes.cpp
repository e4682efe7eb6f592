/*
 * Binds the widget classes to the string names under which they are registered. Components and the
 * one asset type go into the registry passed in, while the animator state behaviour goes into a
 * global registry of its own. The names are plain literals, so renaming a C++ class does not
 * change its registered name.
 */
#include "game/ui/widgets/WidgetTypes.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "game/ui/widgets/AnimatedBar.h"
#include "game/ui/widgets/AtlasText.h"
#include "game/ui/widgets/Bar.h"
#include "game/ui/widgets/ButtonFeedback.h"
#include "game/ui/widgets/LocalizedText.h"
#include "game/ui/widgets/PlayerDisplays.h"
#include "game/ui/widgets/PointerRelays.h"
#include "game/ui/widgets/TextureArrayAsset.h"
#include "game/ui/widgets/UIButton.h"
#include "game/ui/widgets/UIImageAlphaAnimation.h"

namespace Vexmoor {

void RegisterWidgetTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<AtlasText>("AtlasText");
    registry.RegisterComponent<Bar>("Bar");
    registry.RegisterComponent<AnimatedBar>("AnimatedBar");
    registry.RegisterComponent<LocalizedText>("LocalizedText");
    registry.RegisterComponent<LanguageDisplayer>("LanguageDisplayer");
    registry.RegisterComponent<UICoinDisplay>("UICoinDisplay");
    registry.RegisterComponent<UIRankDisplay>("UIRankDisplay");
    registry.RegisterComponent<UIRankIcon>("UIRankIcon");
    registry.RegisterComponent<UIButton>("UIButton");
    registry.RegisterComponent<UIButtonSpriteAnimation>("UIButtonSpriteAnimation");
    registry.RegisterComponent<UIImageAlphaAnimation>("UIImageAlphaAnimation");
    registry.RegisterComponent<UIClickEvent>("UIClickEvent");
    registry.RegisterComponent<UIPointerClick>("UIPointerClick");
    registry.RegisterComponent<UIDefaultEvents>("UIDefaultEvents");
    registry.RegisterComponent<UIImageDisable>("UIImageDisable");
    // The classes in the nested UI namespace are registered without that prefix, so their names
    // share one space with the components above and must differ from them.
    registry.RegisterComponent<UI::ButtonFeedback>("ButtonFeedback");
    registry.RegisterComponent<UI::SetObjectStatusFeedback>("SetObjectStatusFeedback");
    registry.RegisterComponent<UI::SwapImageSpriteFeedback>("SwapImageSpriteFeedback");
    registry.RegisterComponent<UI::ToggleSpriteSwap>("ToggleSpriteSwap");
    registry.RegisterAsset<TextureArrayAsset>("TextureArrayAsset");
    // This call does not use the registry argument, so it reaches the same global registry
    // whichever one the caller passes. UIButton depends on this behaviour, whose exit handler
    // reports the completed animation.
    engine::StateMachineBehaviourRegistry::Global().Register<UIButtonAnimatorState>("UIButtonAnimatorState");
}

} // namespace Vexmoor
