/*
 * Exercises the save records for levels, difficulties, rentals, achievements and skins directly,
 * mostly without a running game. A level is taken from hidden through unlocked to completed, and
 * its difficulty keeps a bounded, ordered score list. Order matters there: a completion before the
 * unlock throws, and the first unlock wipes an earlier completion. Rentals and achievements read
 * the calendar, so their tests use a fixture and step time by ticks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "game/data/AchievementData.h"
#include "game/data/CompleteLevelException.h"
#include "game/data/LevelData.h"
#include "game/data/RentalData.h"
#include "game/data/SkinIDUtility.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using Vexmoor::TimeSpan;
using Vexmoor::Data::DifficultyData;
using Vexmoor::Data::GameDifficulty;
using Vexmoor::Data::LevelData;
using Vexmoor::Data::SkinID;
using Vexmoor::Data::SkinIDUtility;
using Vexmoor::Weapons::WeaponType;

// One hour in calendar ticks, so a test can stop one tick before a rental's end and then step
// exactly onto it.
constexpr std::int64_t HOUR_TICKS = 3600 * engine::TICKS_PER_SECOND;

TimeSpan Seconds(double seconds)
{
    return std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(seconds));
}

// Copies the points in stored order without sorting, so a comparison checks the ranking as well as
// the contents.
std::vector<std::int64_t> Points(const DifficultyData& difficulty)
{
    std::vector<std::int64_t> points;
    for (const auto& row : difficulty.scores)
        points.push_back(row.Points());
    return points;
}

TEST(LevelData, UnlockingDifficultiesMakesTheirRecordsAndTheListTestNeedsTheExactCount)
{
    LevelData level("Level-01");
    EXPECT_TRUE(level.IsHide());
    const std::vector<GameDifficulty> both{GameDifficulty::Normal, GameDifficulty::Hard};
    level.Unlock(both);
    ASSERT_EQ(level.difficulty.size(), 2u);
    EXPECT_TRUE(level.IsUnlock(both));
    // Two difficulties are open, so a list of one fails although its entry is unlocked.
    EXPECT_FALSE(level.IsUnlock(std::vector<GameDifficulty>{GameDifficulty::Normal}));
    EXPECT_FALSE(level.IsUnlock(std::vector<GameDifficulty>{}));
    EXPECT_TRUE(level.IsLock(GameDifficulty::Extreme));
    // Names match without regard to case but are not read as numbers: 01 and 1 differ.
    EXPECT_TRUE(level.Equals("LEVEL-01"));
    EXPECT_FALSE(level.Equals("Level-1"));
}

TEST(LevelData, CompletingALockedDifficultyFailsNamingTheLevelAndChangesNothing)
{
    LevelData level("Level-07");
    level.Unlock(std::vector<GameDifficulty>{GameDifficulty::Hard});
    // Neither difficulty has a record in this level, since Hard alone was unlocked. ADD_FAILURE is
    // reached only if Complete returns normally.
    for (GameDifficulty locked : {GameDifficulty::Normal, GameDifficulty::Extreme}) {
        try {
            level.Complete(locked, 100, Seconds(30));
            ADD_FAILURE() << "completed";
        } catch (const Vexmoor::Data::CompleteLevelException& error) {
            EXPECT_STREQ(error.what(), "Level: Level-07 is lock. please unlock before completed.");
        }
    }
    // A record that exists but was never unlocked refuses in the same way, and does so before it
    // stores a score or sets the flag.
    DifficultyData lockedRecord(GameDifficulty::Normal);
    EXPECT_THROW(lockedRecord.Complete("Level-07", 5, Seconds(1)), Vexmoor::Data::CompleteLevelException);
    EXPECT_TRUE(lockedRecord.scores.empty());
    EXPECT_FALSE(lockedRecord.IsComplete());
    EXPECT_EQ(level.difficulty.size(), 1u);
    EXPECT_FALSE(level.IsCompleted(GameDifficulty::Hard));

    level.Complete(GameDifficulty::Hard, 100, Seconds(30));
    EXPECT_TRUE(level.IsCompleted(GameDifficulty::Hard));
    // One completed difficulty is enough for the list form: Normal is still open here.
    EXPECT_TRUE(level.IsCompleted(std::vector<GameDifficulty>{GameDifficulty::Normal, GameDifficulty::Hard}));
    EXPECT_TRUE(level.IsUnCompleted(GameDifficulty::Normal));
}

TEST(DifficultyData, ScoresStayBestFirstAndANewLowScoreNeverEvictsABetterOne)
{
    DifficultyData difficulty(GameDifficulty::Normal);
    difficulty.Unlock();
    // Eleven results arrive worst first. The list holds ten rows, so the eleventh pushes out the
    // 1.
    for (int points = 1; points <= 11; ++points)
        difficulty.Complete("L", points, Seconds(points));
    EXPECT_EQ(Points(difficulty), (std::vector<std::int64_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // With ten rows kept and 2 the lowest, a 0 finds no place.
    difficulty.Complete("L", 0, Seconds(1));
    EXPECT_EQ(Points(difficulty), (std::vector<std::int64_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // The new 6 lands at index 6, behind the older 6 at index 5, and the 2 drops off the end.
    difficulty.AddScore(6, Seconds(99));
    EXPECT_EQ(Points(difficulty), (std::vector<std::int64_t>{11, 10, 9, 8, 7, 6, 6, 5, 4, 3}));
    EXPECT_EQ(difficulty.scores[6].Time(), Seconds(99)) << "an equal score goes after the older one";

    const auto [best, time] = difficulty.GetBestScore();
    EXPECT_EQ(best, 11);
    EXPECT_EQ(time, Seconds(11));
    // Without scores the best is -1 with zero time, which tells "never played" from a real score
    // of 0.
    EXPECT_EQ(DifficultyData(GameDifficulty::Hard).GetBestScore(),
              std::make_pair(std::int64_t{-1}, TimeSpan::zero()));
}

TEST(DifficultyData, OnlyTheFirstUnlockClearsTheCompletion)
{
    DifficultyData difficulty(GameDifficulty::Survival);
    // The flag is set by hand to imitate a completion that precedes the unlock.
    difficulty.isCompleted = true;
    difficulty.Unlock();
    EXPECT_TRUE(difficulty.IsUnlock());
    EXPECT_FALSE(difficulty.IsComplete());
    difficulty.Complete("S", 1, Seconds(1));
    difficulty.Unlock();
    EXPECT_TRUE(difficulty.IsComplete());
}

class TimedRecords : public datatest::GameDataTest
{
};

TEST_F(TimedRecords, ARentalRunsForItsDurationByTheLocalCalendar)
{
    Vexmoor::Data::RentalData rental;
    EXPECT_FALSE(rental.IsRental());
    rental.Rental(3600.0f);
    EXPECT_EQ(rental.Start(), engine::Calendar::NowTicks());
    EXPECT_EQ(rental.End() - rental.Start(), HOUR_TICKS);
    EXPECT_TRUE(rental.IsRental());
    // The end is exclusive: at 3599 seconds plus all but one tick the rental still runs, and one
    // tick later it is over.
    h.calendar().AdvanceTicks(HOUR_TICKS - 1);
    EXPECT_TRUE(rental.IsRental());
    h.calendar().AdvanceTicks(1);
    EXPECT_FALSE(rental.IsRental());

    for (float unusable : {-5.0f, std::nanf(""), 0.0f}) {
        rental.Rental(unusable);
        EXPECT_FALSE(rental.IsRental()) << unusable;
    }
    rental.Rental(std::numeric_limits<float>::infinity());
    EXPECT_FALSE(rental.IsRental()) << "not a usable duration";
}

TEST_F(TimedRecords, AnAchievementRewardIsDeliveredAtTheLocalNow)
{
    Vexmoor::Data::AchievementData achievement("CgkI_survivor");
    EXPECT_FALSE(achievement.IsDelivered());
    EXPECT_TRUE(achievement.IsUnDelivered());
    achievement.Delivered();
    EXPECT_EQ(achievement.deliveredTime, engine::Calendar::NowTicks());
    EXPECT_TRUE(achievement.IsDelivered());
    EXPECT_TRUE(achievement.Equals("CgkI_survivor"));
    // Achievement ids are case sensitive, unlike level names.
    EXPECT_FALSE(achievement.Equals("cgki_survivor"));
}

TEST(SkinIDUtility, SkinsBelongToTheM4)
{
    EXPECT_EQ(SkinIDUtility::GetWeaponKins(WeaponType::M4),
              (std::vector<SkinID>{SkinID::M4_01, SkinID::M4_02}));
    EXPECT_TRUE(SkinIDUtility::GetWeaponKins(WeaponType::Ak47).empty());
    // A number that belongs to no weapon's skins maps to None instead of failing.
    EXPECT_EQ(SkinIDUtility::SkinToWeaponType(static_cast<SkinID>(1002)), WeaponType::None);
    // The None skin maps to the None weapon, so this pair matches.
    EXPECT_TRUE(SkinIDUtility::IsWeaponSkin(WeaponType::None, SkinID::None));
    EXPECT_FALSE(SkinIDUtility::IsWeaponSkin(WeaponType::M4, SkinID::None));
}

} // namespace
