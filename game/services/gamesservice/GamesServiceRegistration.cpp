/*
 * Holds the game's achievement and leaderboard ids as an asset, checks them after loading and
 * converts them into the catalog the service takes.
 */
#include "game/services/gamesservice/GamesServiceRegistration.h"

#include <set>

#include "engine/content/ContentException.h"
#include "engine/core/FieldVisitor.h"
#include "engine/services/GamesServiceCore.h"

namespace Vexmoor::Services::GamesService {

void GamesServiceRegistration::Achievement::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "totalSteps", totalSteps);
    engine::Field(visitor, "initiallyHidden", initiallyHidden);
}

// Builds a new catalog on each call, keeping the order of the lists; it relies on OnAfterLoad for
// the validity of the ids.
engine::GamesServiceCatalog GamesServiceRegistration::Catalog() const
{
    engine::GamesServiceCatalog catalog;
    for (const Achievement& achievement : achievements)
        catalog.achievements.push_back({achievement.id, achievement.totalSteps, achievement.initiallyHidden});
    for (const std::string& leaderboard : leaderboards)
        catalog.leaderboards.push_back({leaderboard});
    return catalog;
}

void GamesServiceRegistration::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "achievements", achievements);
    engine::Field(visitor, "leaderboards", leaderboards);
}

// Stops at the first bad entry by throwing an exception that names the asset and the field.
void GamesServiceRegistration::OnAfterLoad()
{
    // One set serves both lists, so a leaderboard may not reuse the id of an achievement either.
    std::set<std::string, std::less<>> ids;
    auto check = [&](const std::string& id, const std::string& field) {
        if (!engine::GamesServiceCore::IsValidName(id))
            throw engine::ContentException(assetPath(), field, "'" + id + "' is not a games-service id");
        // insert reports false in second when the id is already there, so the check and the
        // registration are one step.
        if (!ids.insert(id).second)
            throw engine::ContentException(assetPath(), field, "'" + id + "' is registered twice");
    };
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        // The index counts from zero: a bad id in the third achievement is reported as
        // "achievements[2].id".
        const std::string field = "achievements[" + std::to_string(i) + "]";
        check(achievements[i].id, field + ".id");
        // Zero steps are accepted; only negative counts are refused.
        if (achievements[i].totalSteps < 0)
            throw engine::ContentException(assetPath(), field + ".totalSteps", "steps cannot be negative");
    }
    for (std::size_t i = 0; i < leaderboards.size(); ++i)
        check(leaderboards[i], "leaderboards[" + std::to_string(i) + "]");
}

} // namespace Vexmoor::Services::GamesService
