/*
 * Starts the games service when the scene starts: it hands over the catalog, then asks for a
 * sign-in. Start-up and later manual sign-ins share one request path, whose answer marks the login
 * complete and then raises the event.
 */
#include "game/services/gamesservice/GamesServiceInitializer.h"

#include <exception>

#include "engine/core/FieldVisitor.h"
#include "engine/services/GamesService.h"
#include "game/core/Log.h"
#include "game/services/detail/Platform.h"
#include "game/services/gamesservice/GamesServiceRegistration.h"

namespace Vexmoor::Services::GamesService {

void GamesServiceInitializer::OnStart()
{
    Script::OnStart();
    m_isCompleteLogin = false;
    if (const GamesServiceRegistration* registration = m_registration.get()) {
        // A catalog that is rejected is logged and the sign-in still goes ahead; otherwise
        // IsCompleteLogin would stay false and whoever waits for it would not continue.
        try {
            detail::Games().SetCatalog(registration->Catalog());
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    RequestSignIn(engine::SignInInteractivity::CanPromptOnce);
}

void GamesServiceInitializer::OnAutenticate(engine::SignInStatus status)
{
    // Set before the event, so a handler that asks IsCompleteLogin already sees true.
    m_isCompleteLogin = true;
    OnAuthenticate.Invoke(status);
}

void GamesServiceInitializer::Authenticate()
{
    RequestSignIn(engine::SignInInteractivity::CanPromptAlways);
}

void GamesServiceInitializer::SignOut()
{
    detail::Games().SignOut();
}

bool GamesServiceInitializer::IsAuthenticated() const
{
    return detail::Games().IsAuthenticated();
}

void GamesServiceInitializer::RequestSignIn(engine::SignInInteractivity interactivity)
{
    // The answer may come after this script is gone; the reference is checked then, and a late
    // answer is dropped.
    engine::Ref<GamesServiceInitializer> self(this);
    detail::Games().Authenticate(interactivity, [self](engine::SignInStatus status) {
        if (GamesServiceInitializer* initializer = self.get()) initializer->OnAutenticate(status);
    });
}

void GamesServiceInitializer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_registration", m_registration);
}

} // namespace Vexmoor::Services::GamesService
