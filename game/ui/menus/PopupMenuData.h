#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "game/core/FColorUtility.h"
#include "game/ui/menus/IMenuData.h"

namespace Vexmoor {

// The open data of the popup dialog: the message, the texts and colours of its buttons, what each
// button and the back key do, the form (red and blue buttons, or the ok button alone) and whether the
// game stops while it is asked. A button without an action only plays its sound.
class PopupMenuData : public IMenuData
{
public:
    // The back key's default: MenuManager::Pop(), one action shared by every dialog.
    static const std::function<void()>& PopAction();

    std::string text;
    engine::Color colorText = FColorUtility::KW_POPUP_INFO;
    std::string redButtonText;
    engine::Color redButtonColorText = FColorUtility::KW_POPUP_BUTTON;
    std::string blueButtonText;
    engine::Color blueButtonColorText = FColorUtility::KW_POPUP_BUTTON;
    std::string okButtonText;
    engine::Color okButtonColorText = FColorUtility::KW_POPUP_BUTTON;
    std::function<void()> redButtonAction;
    std::function<void()> blueButtonAction;
    std::function<void()> okButtonAction;
    std::function<void()> pressBackAction = PopAction();
    bool twoButtonPopUp = true;
    bool pauseGame = false;
};

} // namespace Vexmoor
