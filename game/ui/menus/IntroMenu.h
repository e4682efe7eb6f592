#pragma once

#include <string>

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "game/core/Script.h"

namespace Vexmoor {

class MenuManager;
class ProgressBar;
namespace Player {
class PlayerHandler;
}

// The boot screen's script (not a menu of the stack): the one start-up routine of a run. It waits
// until the privacy policy is accepted (the policy panel shows meanwhile; a start after an acceptance
// skips it); runs the services' start-up with the bar (8 steps: the start-up takes three); sets the
// saved language; registers the 13 menu scenes; makes the player from m_playerTemplate at the origin
// and waits for its boot; advances the bar a step; has the services grant the start weapons and levels
// still locked; then pushes the home map as a single scene, showing its load's progress within the
// next step of the bar, and reports "game_completed_loading" once it has loaded (the report hangs on the
// load itself: the home map's load replaces the boot scene, this script with it, before the load
// completes). The player and the persistent managers outlive the boot scene.
//
// A boot that cannot go on (no services, no menu stack, a player template that does not make a player)
// stops with an error logged naming what is missing (Error()).
class IntroMenu : public Script
{
public:
    static constexpr int STEPS = 8;
    static constexpr const char* LOADING_EVENT = "game_completed_loading";
    // The privacy-policy page.
    static constexpr const char* PRIVACY_POLICY_URL = "https://vexmoor.example/privacy";

    // Waits while the privacy policy is not accepted.
    class WaitFoirGDPR final : public engine::WaitObject
    {
    public:
        bool KeepWaiting() override;
    };

    // Bound to the policy panel's buttons.
    void OnPolicyAccept();
    void OnPolicyURL();

    // What stopped the start-up, or empty.
    const std::string& Error() const { return m_error; }
    ProgressBar* Bar() const { return m_bar.get(); }
    engine::GameObject* Policy() const { return m_policy.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine StartUp();
    void Stop(std::string error);
    Player::PlayerHandler* MakePlayer();
    void AdvanceBar(float steps);

    engine::Ref<ProgressBar> m_bar;
    engine::Ref<engine::Template> m_playerTemplate;
    engine::Ref<engine::GameObject> m_policy;
    std::string m_error;
};

// Registers the thirteen menu scenes with the menu stack, in the boot screen's order.
void RegisterMenuScenes(MenuManager& menus);

} // namespace Vexmoor
