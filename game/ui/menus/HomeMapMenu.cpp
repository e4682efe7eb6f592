/*
 * Puts the run into its menu state when the home map opens and turns button presses into pushes on
 * MenuManager. A message that has to survive the change of scene waits in a static string:
 * ReturnWithMessage fills it and pushes the map, ToTheFront starts a routine, and the routine
 * empties it into a dialog one frame later. Screens that need an account go through
 * ShowAuthenticatePopup, which either lets its caller push at once or hands the push, as a
 * callback, to SignInAndOpen.
 */
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/MenuUtility.h"

#include <optional>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"
#include "game/core/Log.h"
#include "game/core/MusicManager.h"
#include "game/data/GameData.h"
#include "game/level/Game.h"
#include "game/player/PlayerHandler.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/ConfigMenu.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/menus/PopupMenuData.h"
#include "game/ui/menus/ServicesMenu.h"
#include "game/ui/results/AchievementsMenu.h"
#include "game/ui/results/RankingMenu.h"
#include "game/ui/store/StoreMenu.h"

namespace Vexmoor {

void HomeMapMenu::Open()
{
    Game::SetStatus(GameStatus::Menu);
    engine::Time::SetTimeScale(1.0f);
    // The player's object can outlive a scene, so without this it would stay active behind the
    // map.
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->gameObject()->SetActive(false);
}

void HomeMapMenu::ToTheFront()
{
    BaseMenu::ToTheFront();
    if (AudioManager* audio = AudioManager::Instance()) audio->PauseSfx(false);
    if (MusicManager* music = MusicManager::Instance()) music->Play();
    if (!s_pendingMessage.empty()) StartRoutine(ShowPendingMessage());
}

engine::Routine HomeMapMenu::ShowPendingMessage()
{
    // The stack opens the next menu once the home map's own opening is over.
    co_await engine::NextFrame();
    // Checked again after the wait: if the map came to the front twice in between, two routines
    // are running, the first takes the message and the second ends here.
    if (s_pendingMessage.empty()) co_return;
    // The exchange empties the string before the dialog is pushed; otherwise closing the dialog
    // would bring the map to the front and show the same message again.
    ShowMessage(std::exchange(s_pendingMessage, std::string()));
}

void HomeMapMenu::ReturnWithMessage(std::string message)
{
    // Stored before the push, because the map that will show it may not exist yet and reads it
    // only once it is in front.
    s_pendingMessage = std::move(message);
    if (MenuManager::Push<HomeMapMenu>(engine::LoadSceneMode::Single) != nullptr) return;
    Log::Warning("HomeMapMenu: the home map cannot open now; ", s_pendingMessage);
    // Dropped so that a later, unrelated opening of the map does not show an outdated message.
    s_pendingMessage.clear();
    MenuManager::Pop<LoadingMenu>();
}

void HomeMapMenu::ShowMessage(std::string text)
{
    PopupMenuData data;
    data.text = std::move(text);
    data.okButtonText = MenuUtility::TextOf(m_okText.get());
    // Pop without a type closes the menu on top, which is this dialog while its button can be
    // pressed.
    data.okButtonAction = [] { MenuManager::Pop(); };
    data.twoButtonPopUp = false;
    MenuManager::Push<PopupMenu, PopupMenuData>(std::move(data), engine::LoadSceneMode::Additive);
}

void HomeMapMenu::OnConfig()
{
    MenuManager::Push<ConfigMenu>(engine::LoadSceneMode::Additive);
}

void HomeMapMenu::OnOpenCofig()
{
    OnConfig();
}

void HomeMapMenu::OnGamesService()
{
    MenuManager::Push<ServicesMenu>(engine::LoadSceneMode::Additive);
}

void HomeMapMenu::OnLeaderboard()
{
    // True means already signed in, so the push happens here. On false the question now holds the
    // same push and runs it after a successful sign-in.
    if (ShowAuthenticatePopup<RankingMenu>()) MenuManager::Push<RankingMenu>(engine::LoadSceneMode::Additive);
}

void HomeMapMenu::OnAchievements()
{
    if (ShowAuthenticatePopup<AchievementsMenu>())
        MenuManager::Push<AchievementsMenu>(engine::LoadSceneMode::Additive);
}

void HomeMapMenu::OnStore()
{
    MenuManager::Push<StoreMenu, StoreMenuData>(StoreMenuData(), engine::LoadSceneMode::Additive);
}

void HomeMapMenu::OnOpenStoryLevels()
{
    MenuManager::Push<LevelSelectorMenu, LevelSelectorSettings>(LevelSelectorSettings(),
                                                                engine::LoadSceneMode::Additive);
}

void HomeMapMenu::OnMuteMusic()
{
    // The saved setting changes first and is then read back, so the choice is kept even when there
    // is no MusicManager to act on it.
    Data::GameData::SetMuteMusic(!Data::GameData::MuteMusic());
    MusicManager* music = MusicManager::Instance();
    if (music == nullptr) return;
    if (Data::GameData::MuteMusic())
        music->Stop();
    else
        music->Play();
}

bool HomeMapMenu::ShowAuthenticatePopup(std::function<void()> open)
{
    const ServicesManager* services = ServicesManager::Instance();
    if (services != nullptr && services->IsAuthenticated()) return true;
    // The popup's callback can run after this menu is gone, so it holds a Ref and tests it instead
    // of capturing this.
    const engine::Ref<HomeMapMenu> self(this);
    ShowPopup(
        m_authenticatedMessageText.get(), m_authenticatedConfirmText.get(), m_authenticatedCancelText.get(),
        [self, open = std::move(open)] {
            if (HomeMapMenu* menu = self.get()) menu->SignInAndOpen(open);
        },
        [] { MenuManager::Pop(); }, false);
    return false;
}

void HomeMapMenu::SignInAndOpen(std::function<void()> open)
{
    ServicesManager* services = ServicesManager::Instance();
    // One request at a time: a second confirm while m_signingIn is set is ignored, so the screen
    // is not opened twice.
    if (services == nullptr || m_signingIn) return;
    m_signingIn = true;
    const engine::Ref<HomeMapMenu> self(this);
    services->Authenticate([self, open = std::move(open)](bool signedIn) {
        HomeMapMenu* menu = self.get();
        if (menu == nullptr) return;
        // Reset on success and on failure alike, before anything else opens, so the question can
        // start another try.
        menu->m_signingIn = false;
        if (signedIn)
            open();
        else
            menu->ShowMessage(MenuUtility::TextOf(menu->m_authenticatedFailedText.get()));
    });
}

void HomeMapMenu::OnBackPress()
{
    ShowPopup(
        m_exitMessageText.get(), m_exitConfirmText.get(), m_exitCancelText.get(), [] { ApplicationQuit(); },
        [] { MenuManager::Pop(); }, false);
}

void HomeMapMenu::VisitFields(engine::FieldVisitor& visitor)
{
    BaseMenu::VisitFields(visitor);
    engine::Field(visitor, "m_exitMessageText", m_exitMessageText);
    engine::Field(visitor, "m_exitConfirmText", m_exitConfirmText);
    engine::Field(visitor, "m_exitCancelText", m_exitCancelText);
    engine::Field(visitor, "m_authenticatedMessageText", m_authenticatedMessageText);
    engine::Field(visitor, "m_authenticatedConfirmText", m_authenticatedConfirmText);
    engine::Field(visitor, "m_authenticatedCancelText", m_authenticatedCancelText);
    engine::Field(visitor, "m_authenticatedFailedText", m_authenticatedFailedText);
    engine::Field(visitor, "m_okText", m_okText);
}

void ChapterMenu::OnChapterOne()
{
    MenuManager::Push<HomeMapMenu>(engine::LoadSceneMode::Single);
}

void WorldMenu::OnCreate()
{
    Menu<>::OnCreate();
    // Looked up once here; on an object without an Animator the Ref stays null and OnPress does
    // nothing.
    m_animator = GetComponent<engine::Animator>();
}

void WorldMenu::OnPress()
{
    if (engine::Animator* animator = m_animator.get()) animator->SetTrigger(CONTINUE_TRIGGER);
}

} // namespace Vexmoor
