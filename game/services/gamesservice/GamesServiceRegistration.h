#pragma once

#include <string>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/services/GamesServiceTypes.h"

namespace Vexmoor::Services::GamesService {

// The game's registration with the games service: its achievements (with the steps of the incremental
// ones) and leaderboards. On a phone the registration lives with the service; here the games-service
// start-up hands it to the local service. Its ids are those of GamesServiceIds.
class GamesServiceRegistration : public engine::ScriptableAsset
{
public:
    struct Achievement
    {
        std::string id;
        int totalSteps = 0; // 0: unlocked in one go
        bool initiallyHidden = false;
        void VisitFields(engine::FieldVisitor& visitor);
    };

    std::vector<Achievement> achievements;
    std::vector<std::string> leaderboards;

    engine::GamesServiceCatalog Catalog() const;

    void VisitFields(engine::FieldVisitor& visitor) override;
    // Refuses ids the games service does not take (empty, other characters than A-Z a-z 0-9 - . _ ~,
    // longer than 100) or registered twice, and negative steps, with a content error naming the entry.
    void OnAfterLoad() override;
};

} // namespace Vexmoor::Services::GamesService
