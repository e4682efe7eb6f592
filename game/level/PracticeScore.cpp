/*
 * Passes practice points to whichever scoreboard the running level has and shows them as flying
 * text. The scoreboard is looked up anew for each score, so no reference to a finished level's
 * board is kept here.
 */
#include "game/level/PracticeScore.h"

#include <charconv>
#include <string_view>

#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/ui/hud/FeedbackTextsManager.h"

namespace Vexmoor {

Scoreboard* PracticeScore::CurrentScoreboard()
{
    const GameManager* manager = GameManager::Instance();
    const LevelSettings* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    return level != nullptr ? level->scoreboard.get() : nullptr;
}

void PracticeScore::AddPoints(int points)
{
    if (Scoreboard* board = CurrentScoreboard()) board->AddPracticePoints(points);
}

void PracticeScore::AddSpecialPoints(int points)
{
    if (Scoreboard* board = CurrentScoreboard()) board->AddPracticeSpecialPoints(points);
}

void PracticeScore::ShowPoints(const engine::Vector3& position, const engine::Vector3& direction, int points)
{
    FeedbackTextsManager* texts = FeedbackTextsManager::Instance();
    if (texts == nullptr) return;
    // Sixteen characters hold the plus sign and the longest int, 11 characters with its minus, so
    // the conversion cannot run out of room. No terminator is written; the length comes from the
    // end pointer: 50 gives "+50", length 3.
    char text[16] = {'+'};
    const std::to_chars_result written = std::to_chars(text + 1, text + sizeof text, points);
    texts->ThrowText(position, direction, FeedbackTextAnimation::FlyingFadeIn,
                     std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

} // namespace Vexmoor
