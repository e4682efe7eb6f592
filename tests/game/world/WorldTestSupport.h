#pragma once

// The world's test bed: the AI tests' runtime on the content pack (the game's types, the game playing, the
// update loop and the message pump) with the world's managers joining them on their persistent object
// (physics queue, particles, audio, the level director that carries the explosion manager), and the helpers
// the world's tests share: templates of the pack or written inline, routines and frames run until done, and a
// log check that fails a test on any error it did not expect.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/AudioManager.h"
#include "game/core/Hermes.h"
#include "game/core/IAttackable.h"
#include "game/core/PhysicsManager.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"
#include "tests/game/ai/AITestSupport.h"

namespace worldtest {

using engine::Quaternion;
using engine::Vector3;

inline std::string ReadSourceFile(const std::string& path)
{
    const char* root = std::getenv("VEX_SOURCE_DIR");
    std::ifstream file(std::string(root != nullptr ? root : ".") + "/" + path, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing " << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Something that takes damage and remembers every blow (amount, type, push and the collider the blow
// names), dead or not as told.
class DamageRecorder : public Vexmoor::Script, public virtual Vexmoor::IAttackable
{
public:
    struct Blow
    {
        Vexmoor::DamageType type;
        float amount;
        Vexmoor::Force force;
        Vector3 position;
        Vector3 direction;
        Vexmoor::Script* aggressor;
    };

    std::vector<Blow> blows;
    bool dead = false;

    void ApplyDamage(const Vexmoor::IDamage& damage) override
    {
        blows.push_back({damage.GetDamageType(), damage.GetDamage(*this), damage.GetForce(*this),
                         damage.GetPositon(), damage.GetDirection(), damage.GetAggressor()});
    }
    bool IsDead() const override { return dead; }
    void Kill() override { dead = true; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
};

// A blow made to order.
class TestDamage : public Vexmoor::IDamage
{
public:
    Vexmoor::DamageType type = Vexmoor::DamageType::Raycast;
    float amount = 10.0f;
    Vexmoor::Force force;
    Vector3 position;
    Vector3 direction = Vector3::forward();
    Vexmoor::Script* aggressor = nullptr;

    TestDamage() = default;
    TestDamage(Vexmoor::DamageType damageType, float damageAmount) : type(damageType), amount(damageAmount) {}

    Vexmoor::DamageType GetDamageType() const override { return type; }
    float GetDamage(const Vexmoor::IMortal&) const override { return amount; }
    Vector3 GetPositon() const override { return position; }
    Vector3 GetDirection() const override { return direction; }
    Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override { return force; }
    Vexmoor::Script* GetAggressor() const override { return aggressor; }
};

class WorldTest : public aitest::AITest
{
protected:
    void SetUp() override
    {
        engine::TypeRegistry::Global().RegisterComponent<DamageRecorder>("WorldTestDamageRecorder");
        AITest::SetUp();
        Vexmoor::Hermes::Init();
        engine::Audio::system().LoadCatalogue(engine::AudioCatalogue::FromText(
            ReadSourceFile("content/audio/events.catalogue.json"), "content/audio/events.catalogue.json"));
        engine::DontDestroyOnLoad(managers);
        physics = managers->AddComponent<Vexmoor::PhysicsManager>();
        particles = managers->AddComponent<Vexmoor::ParticleManager>();
        audio = managers->AddComponent<Vexmoor::AudioManager>();
        director = managers->AddComponent<Vexmoor::GameManager>();
        explosions = managers->GetComponent<Vexmoor::ExplosionManager>();
    }

    void TearDown() override
    {
        for (const auto& entry : h.log().entries()) {
            if (entry.type != engine::LogType::Error && entry.type != engine::LogType::Exception) continue;
            const bool expected =
                std::any_of(m_expectedErrors.begin(), m_expectedErrors.end(), [&](const std::string& text) {
                    return entry.message.find(text) != std::string::npos;
                });
            if (!expected) ADD_FAILURE() << "logged: " << entry.message;
        }
        Vexmoor::Hermes::Init();
        AITest::TearDown();
    }

    // An error the test provokes: it does not fail the test.
    void ExpectError(std::string text) { m_expectedErrors.push_back(std::move(text)); }
    // The errors logged that contain the text.
    std::size_t ErrorsContaining(const std::string& text)
    {
        std::size_t count = 0;
        for (const std::string& message : h.log().messages(engine::LogType::Error))
            if (message.find(text) != std::string::npos) ++count;
        return count;
    }

    engine::AssetDatabase& Assets() { return engine::AssetDatabase::Current(); }
    template <class T> T* Asset(const std::string& path) { return Assets().Load<T>(path); }

    // A copy of a template of the pack (by path) or written inline (a JSON description), placed.
    engine::GameObject* Spawn(const std::string& description, const Vector3& position = Vector3::zero(),
                              const Quaternion& rotation = Quaternion::identity())
    {
        return engine::Instantiate(TemplateOf(description), position, rotation);
    }
    engine::Template& TemplateOf(const std::string& description)
    {
        if (description.front() != '{') return *Asset<engine::Template>(description);
        m_templates.push_back(std::make_unique<engine::Template>(
            engine::Template::ParseDescription(description, "test template")));
        return *m_templates.back();
    }

    // Runs frames until the predicate holds (checked before each); false after `limit` frames.
    template <class F> bool StepUntil(F&& done, int limit = 600)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            h.Step();
        }
        return done();
    }
    // Runs a routine on the owner to its end; answers the frames it took.
    int RunToEnd(engine::Behaviour& owner, engine::Routine routine, int limit = 600)
    {
        const engine::RoutineHandle handle = owner.StartRoutine(std::move(routine));
        int frames = 0;
        while (h.runtime().world().routines().IsRunning(handle) && frames < limit) {
            h.Step();
            ++frames;
        }
        EXPECT_LT(frames, limit) << "the routine did not end";
        return frames;
    }

    // Frames of `seconds` of game time at the harness's frame delta.
    static int FramesOf(float seconds) { return static_cast<int>(seconds / 0.02f + 0.5f); }

    Vexmoor::PhysicsManager* physics = nullptr;
    Vexmoor::ParticleManager* particles = nullptr;
    Vexmoor::AudioManager* audio = nullptr;
    Vexmoor::GameManager* director = nullptr;
    Vexmoor::ExplosionManager* explosions = nullptr;

private:
    std::vector<std::string> m_expectedErrors;
    std::vector<std::unique_ptr<engine::Template>> m_templates;
};

} // namespace worldtest
