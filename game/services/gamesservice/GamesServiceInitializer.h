#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/services/GamesServiceTypes.h"
#include "game/core/Script.h"

namespace Vexmoor::Services::GamesService {

class GamesServiceRegistration;

// The games-service start-up of the first scene: at OnStart it hands the game's registration to the
// service and makes one sign-in attempt that may show the sign-in prompt once. `IsCompleteLogin` turns
// true when that attempt has ended, whatever its outcome; the services start-up waits for it.
class GamesServiceInitializer final : public Script
{
public:
    // Raised on the main thread with the status of every sign-in that ends through OnAutenticate.
    engine::Event<engine::SignInStatus> OnAuthenticate;

    bool IsCompleteLogin() const { return m_isCompleteLogin; }
    void SetIsCompleteLogin(bool complete) { m_isCompleteLogin = complete; }

    // A sign-in has ended: IsCompleteLogin turns true, then OnAuthenticate is raised.
    void OnAutenticate(engine::SignInStatus status);
    // A sign-in that may show the prompt every time (answered through OnAutenticate).
    void Authenticate();
    void SignOut();
    bool IsAuthenticated() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    void RequestSignIn(engine::SignInInteractivity interactivity);

    engine::Ref<GamesServiceRegistration> m_registration;
    bool m_isCompleteLogin = false;
};

} // namespace Vexmoor::Services::GamesService
