/*
 * Binds text names to the UI's C++ types and to a few of their methods in the given registry, so
 * that content can refer to them by string.
 */
#include "engine/ui/UITypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUITypes(TypeRegistry& registry)
{
    // Each name is a literal passed beside the type, so renaming a C++ class does not change the
    // name content uses; changing the literal does.
    registry.RegisterComponent<RectTransform>("RectTransform");
    registry.RegisterComponent<Canvas>("Canvas");
    registry.RegisterComponent<CanvasScaler>("CanvasScaler");
    registry.RegisterComponent<GraphicRaycaster>("GraphicRaycaster");
    registry.RegisterComponent<CanvasGroup>("CanvasGroup");
    registry.RegisterComponent<Image>("Image");
    registry.RegisterComponent<RawImage>("RawImage");
    registry.RegisterComponent<Text>("Text");
    registry.RegisterComponent<Button>("Button");
    registry.RegisterComponent<Toggle>("Toggle");
    registry.RegisterComponent<ToggleGroup>("ToggleGroup");
    registry.RegisterComponent<Slider>("Slider");
    registry.RegisterComponent<ScrollRect>("ScrollRect");
    // The concrete grid is named here, while its base LayoutGroup gets no component name from this
    // function.
    registry.RegisterComponent<GridLayoutGroup>("GridLayoutGroup");

    registry.RegisterAsset<Sprite>("Sprite");
    registry.RegisterAsset<SpriteAtlas>("SpriteAtlas");
    registry.RegisterAsset<Font>("Font");

    // Targets of scene-bound events.
    registry.RegisterMethod<Selectable>("SetInteractable", &Selectable::SetInteractable);
    // The compiler checks the member pointer but not the string: a misspelt name still builds, and
    // an event bound to "SetIsOn" would then not find its target.
    registry.RegisterMethod<Toggle>("SetIsOn", &Toggle::SetIsOn);
    registry.RegisterMethod<Slider>("SetValue", &Slider::SetValue);
    registry.RegisterMethod<Image>("SetFillAmount", &Image::SetFillAmount);
    registry.RegisterMethod<Button>("Press", &Button::Press);
}

} // namespace engine
