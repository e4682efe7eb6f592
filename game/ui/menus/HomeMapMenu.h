#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/MenuManager.h"

namespace engine {
class Animator;
}

namespace Vexmoor {

class LanguageKey;

// The main menu (scene "Home Map"), opened as a single scene: a map with a button per story level,
// and buttons to the store, the settings, the account menu, the leaderboards and the achievements, and
// a music switch. Opening it stops gameplay: status Menu, time scale 1, the player's object switched
// off. At every return to the front the sound effects resume and the main theme plays (unless muted).
// The back key asks whether to quit.
//
// The leaderboards and the achievements need the games service: signed out, a question offers the
// sign-in; confirmed, the sign-in runs and the screen opens over the question once it has succeeded,
// or a message says that it failed (the question stays for another try or a cancel).
//
// A level that ends before its HUD opened (a content error while its first scene loads) comes back
// here through ReturnWithMessage, which shows the reason once the map is in front.
class HomeMapMenu : public Menu<>
{
public:
    void Open() override;
    void ToTheFront() override;
    // The quit question.
    void OnBackPress() override;

    void OnConfig();
    void OnOpenCofig();
    void OnGamesService();
    void OnLeaderboard();
    void OnAchievements();
    void OnStore();
    void OnOpenStoryLevels();
    void OnMuteMusic();

    // True when signed in to the games service; otherwise asks to sign in (see above) and answers false.
    template <class T> bool ShowAuthenticatePopup()
    {
        return ShowAuthenticatePopup([] { MenuManager::Push<T>(engine::LoadSceneMode::Additive); });
    }

    // Opens the home map (single), replacing whatever is open, and shows `message` in an ok dialog once
    // it is in front. When the home map cannot be pushed (a menu scene is loading), the loading screen
    // is closed instead and the message is logged only.
    static void ReturnWithMessage(std::string message);
    // The message waiting for the next home map.
    static const std::string& PendingMessage() { return s_pendingMessage; }

    // A one-button dialog with the text (pushed additive); its ok button closes it.
    void ShowMessage(std::string text);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    bool ShowAuthenticatePopup(std::function<void()> open);
    void SignInAndOpen(std::function<void()> open);
    engine::Routine ShowPendingMessage();

    static inline std::string s_pendingMessage;

    engine::Ref<LanguageKey> m_exitMessageText;
    engine::Ref<LanguageKey> m_exitConfirmText;
    engine::Ref<LanguageKey> m_exitCancelText;
    engine::Ref<LanguageKey> m_authenticatedMessageText;
    engine::Ref<LanguageKey> m_authenticatedConfirmText;
    engine::Ref<LanguageKey> m_authenticatedCancelText;
    engine::Ref<LanguageKey> m_authenticatedFailedText;
    engine::Ref<LanguageKey> m_okText;
    bool m_signingIn = false;
};

// Two screens that derive from Menu<> but are not registered with the menu stack.
class ChapterMenu : public Menu<>
{
public:
    void Open() override {}
    // Opens the home map (single).
    void OnChapterOne();
};

class WorldMenu : public Menu<>
{
public:
    static constexpr const char* CONTINUE_TRIGGER = "continue";

    void Open() override {}
    void OnContinue() {}
    void OnPress();

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Animator> m_animator;
};

} // namespace Vexmoor
