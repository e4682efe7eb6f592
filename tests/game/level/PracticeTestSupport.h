#pragma once

// The practice ranges' test bed: the level flow's doubles, a running level with a scoreboard, the
// damage numbers recorded, a shot's blow, and the descriptions of small ranges made in code.

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/content/Template.h"
#include "game/core/IDamage.h"
#include "game/level/Scoreboard.h"
#include "game/ui/hud/FeedbackTextsManager.h"
#include "tests/engine/math/MathTestSupport.h"
#include "tests/game/level/LevelTestSupport.h"

namespace practicetest {

using engine::Quaternion;
using engine::Vector3;

// The rings of the test targets, innermost first.
constexpr const char* RINGS =
    R"([{"distance": 0.5, "points": 10}, {"distance": 1.0, "points": 5}, {"distance": 2.0, "points": 1}])";

constexpr float CLOSE = 1e-4f;

using mathtest::Near;

// The damage numbers shown.
class RecordingTexts final : public Vexmoor::FeedbackTextsManager
{
public:
    struct Text
    {
        Vector3 position;
        Vector3 direction;
        std::string text;
    };
    std::vector<Text> texts;

    void ThrowText(const Vector3& position, const Vector3& direction, Vexmoor::FeedbackTextAnimation,
                   std::string_view text) override
    {
        texts.push_back({position, direction, std::string(text)});
    }
};

// A blow at a point, travelling along a direction, pushing with `force`, dealt by `aggressor`.
class Blow final : public Vexmoor::IDamage
{
public:
    Blow(const Vector3& position, const Vector3& direction = Vector3::forward(),
         Vexmoor::Script* aggressor = nullptr, float force = 0.0f)
        : m_position(position), m_direction(direction), m_aggressor(aggressor), m_force(force)
    {
    }
    Vexmoor::DamageType GetDamageType() const override { return Vexmoor::DamageType::Raycast; }
    float GetDamage(const Vexmoor::IMortal&) const override { return 10.0f; }
    Vector3 GetPositon() const override { return m_position; }
    Vector3 GetDirection() const override { return m_direction; }
    Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override
    {
        return Vexmoor::Force(m_force, m_direction, engine::ForceMode::Impulse, false);
    }
    Vexmoor::Script* GetAggressor() const override { return m_aggressor; }

private:
    Vector3 m_position;
    Vector3 m_direction;
    Vexmoor::Script* m_aggressor;
    float m_force;
};

// A pop-up target at `position` (file-local id `id`): rings of diameter 0.5, 1 and 2 worth 10, 5 and 1
// (as `rings` lists them when given), up for `duration` seconds; its zone a 2 x 2 m board facing -z.
inline std::string FixedTargetDescription(const std::string& name, int id, int order, const Vector3& position,
                                          float duration = 2.0f, const std::string& rings = RINGS)
{
    return fmt::format(
        R"({{"name": "{0}", "id": {1}, "transform": {{"localPosition": [{3}, {4}, {5}]}}, "components": [
        {{"type": "Animator", "fields": {{"controller": "animators/Practice Target.asset.json"}}}},
        {{"type": "FixedTarget", "fields": {{"animatorController": {{"ref": {1}}}, "order": {2}, "duration": {6},
            "pointDistances": {7}}}}}],
      "children": [{{"name": "{0} Zone", "layer": "DINAMYC_OBJECT", "components": [
        {{"type": "BoxCollider", "fields": {{"size": [2, 2, 0.1]}}}}, {{"type": "InnerFixedTarget"}}]}}]}})",
        name, id, order, position.x, position.y, position.z, duration, rings);
}

// A sliding target: from `position` 4 m along +x at `speed` runs a second, the same rings and zone.
inline std::string MovableTargetDescription(const std::string& name, int id, int order,
                                            const Vector3& position, float speed = 0.5f)
{
    return fmt::format(
        R"({{"name": "{0}", "id": {1}, "transform": {{"localPosition": [{3}, {4}, {5}]}}, "components": [
        {{"type": "MovableTarget", "fields": {{"order": {2}, "speed": {6}, "m_endPosition": [4, 0, 0],
            "pointDistances": {7}}}}}],
      "children": [{{"name": "{0} Zone", "layer": "DINAMYC_OBJECT", "components": [
        {{"type": "BoxCollider", "fields": {{"size": [2, 2, 0.1]}}}}, {{"type": "InnerMovableTarget"}}]}}]}})",
        name, id, order, position.x, position.y, position.z, speed, RINGS);
}

// A running level with a scoreboard, the damage numbers recorded.
class PracticeTest : public leveltest::LevelTest
{
public:
    void SetUp() override
    {
        LevelTest::SetUp();
        texts = managers->AddComponent<RecordingTexts>();
        m_scoreboard = std::make_unique<Vexmoor::Scoreboard>();
        m_level = std::make_unique<Vexmoor::LevelSettings>();
        m_level->SetName("Practice Test");
        m_level->scoreboard = m_scoreboard.get();
        manager->SetCurrentLevel(m_level.get());
        player->UseHud();
        hud->Open(Vexmoor::UI::Hud::HudMenuData(m_level.get()));
    }

    // A copy of a template described inline, where the description places it.
    engine::GameObject* Make(const std::string& description)
    {
        m_templates.push_back(std::make_unique<engine::Template>(
            engine::Template::ParseDescription(description, "practice template")));
        return engine::Instantiate(*m_templates.back());
    }

    const Vexmoor::Scoreboard::Stats& Stats() const { return m_scoreboard->stats(); }
    Vexmoor::Scoreboard& Board() { return *m_scoreboard; }

    RecordingTexts* texts = nullptr;

private:
    std::unique_ptr<Vexmoor::Scoreboard> m_scoreboard;
    std::unique_ptr<Vexmoor::LevelSettings> m_level;
    std::vector<std::unique_ptr<engine::Template>> m_templates;
};

} // namespace practicetest
