#pragma once

#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/ui/menus/IMenu.h"
#include "game/ui/menus/IMenuData.h"

namespace engine {
class Renderer;
}

namespace Vexmoor {

class LanguageKey;

// The base of every screen: the default front and bottom of the menu stack.
//
// At the front (ToTheFront, ReopenMenu), in order: the canvas group becomes interactable and blocks
// pointers; with m_overrideSortinlayer the canvas takes m_sortingLayerOrder instead of the order the
// stack gave; the target frame rate becomes m_frameRate (m_overrideFrameRate) or the user's
// GameData::MaxFrameRate; in release builds the vertical sync count becomes 2 at exactly 30 frames
// per second, else 1; with m_convertInActiveScene the menu's scene becomes the active scene; shadows
// are all on or off by m_enableShadows (m_overrideShadows) or by the user's GameData::EnableShadows.
// At the bottom (ToTheBottom, CloseMenu) the canvas group is neither interactable nor blocking; the
// menu stays drawn. The back key pops the menu (MenuManager::Pop).
//
// SetSortingOrder(order) makes the canvas sort on its own at `order`, and puts every particle renderer
// on the menu's object and its active descendants at order + its authored order + 1 (the authored order
// is the one it had when the menu first sorted it), so effects stay above the canvas however often the
// menu comes back to the front.
//
// The canvas, canvas group and hit-tester are the ones on the menu's own object, looked up at first use.
class BaseMenu : public Script, public virtual IMenu
{
public:
    engine::Canvas* Canvas() override;
    engine::CanvasGroup* CanvasGroup() override;
    engine::GraphicRaycaster* GraphicRaycaster() override;
    void SetSortingOrder(int order) override;
    void OnBackPress() override;
    void ToTheFront() override { ReopenMenu(); }
    void ToTheBottom() override { CloseMenu(); }
    void Remove() override {}

    void ReopenMenu();
    void CloseMenu();

    // Asks a question with a red and a blue button in the popup dialog (pushed additive): the three
    // keys' texts in the current language (a missing text is empty), the two actions and whether the
    // game stops while it is asked. Refused, with nothing shown, while another menu scene is loading.
    static void ShowPopup(const LanguageKey* message, const LanguageKey* redButton,
                          const LanguageKey* blueButton, std::function<void()> onRedButton,
                          std::function<void()> onBlueButton, bool pauseGame);

    bool overrideSortinlayer() const { return m_overrideSortinlayer; }
    void SetOverrideSortinlayer(bool value, int order)
    {
        m_overrideSortinlayer = value;
        m_sortingLayerOrder = order;
    }
    bool overrideFrameRate() const { return m_overrideFrameRate; }
    void SetOverrideFrameRate(bool value, int frameRate = 30)
    {
        m_overrideFrameRate = value;
        m_frameRate = frameRate;
    }
    void SetOverrideShadows(bool value, bool enableShadows)
    {
        m_overrideShadows = value;
        m_enableShadows = enableShadows;
    }
    void SetConvertInActiveScene(bool value) { m_convertInActiveScene = value; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    BaseMenu() = default;

private:
    struct AuthoredOrder
    {
        engine::Ref<engine::Renderer> renderer;
        int order = 0;
    };
    int AuthoredSortingOrder(engine::Renderer& renderer);

    bool m_overrideSortinlayer = false;
    int m_sortingLayerOrder = 0;
    bool m_overrideFrameRate = true;
    int m_frameRate = 30;
    bool m_overrideShadows = true;
    bool m_enableShadows = false;
    bool m_convertInActiveScene = true;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::GraphicRaycaster> m_raycaster;
    bool m_componentsLooked = false;
    std::vector<AuthoredOrder> m_particleOrders;
};

namespace detail {
// Throws the programming error of a menu opened with data of another type than its own.
[[noreturn]] void ThrowWrongMenuData(const BaseMenu& menu, const std::type_info& expected,
                                     const IMenuData& given);
} // namespace detail

// The base of the screens: Menu<> (Menu<void>) for a screen opened without data, Menu<T> for one
// opened with data of type T (an IMenuData). Menu<T> converts the push's data to T: a push without data
// opens it with a default T; data of another type is a programming error (InvalidOperationException).
template <class T = void> class Menu : public BaseMenu
{
public:
    void Open(const IMenuData* data) final
    {
        if (data == nullptr) {
            Open(T{});
            return;
        }
        const T* typed = dynamic_cast<const T*>(data);
        if (typed == nullptr) detail::ThrowWrongMenuData(*this, typeid(T), *data);
        Open(*typed);
    }
    virtual void Open(const T& data) = 0;

protected:
    Menu() = default;
};

template <> class Menu<void> : public BaseMenu
{
public:
    // The data is not looked at.
    void Open(const IMenuData* /*data*/) final { Open(); }
    virtual void Open() = 0;

protected:
    Menu() = default;
};

} // namespace Vexmoor
