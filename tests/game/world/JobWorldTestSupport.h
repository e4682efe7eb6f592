#pragma once

// The test bed of the world's jobs: a fresh runtime on the content pack with the game's types, jobs run on
// the calling thread (so that a frame's jobs run where the test can see them), and small scenes made in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/jobs/JobScheduler.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "game/core/GameBoot.h"
#include "game/core/LayersAndTags.h"
#include "game/level/Game.h"
#include "tests/engine/math/MathTestSupport.h"

namespace worldtest {

using engine::Quaternion;
using engine::Vector3;

constexpr float CLOSE = 1e-4f;

using mathtest::Near;

class JobWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        Vexmoor::BootGame(h.runtime());
        Vexmoor::Game::Init();
        Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
        engine::JobScheduler::Instance().SetSingleThreaded(true);
    }
    void TearDown() override
    {
        engine::JobScheduler::Instance().SetSingleThreaded(false);
        Vexmoor::Game::Init();
    }

    // A copy of a template described inline (the description is kept for the test's length).
    engine::GameObject* Make(const std::string& description, const Vector3& position = Vector3::zero())
    {
        m_templates.push_back(std::make_unique<engine::Template>(
            engine::Template::ParseDescription(description, "test template")));
        return engine::Instantiate(*m_templates.back(), position, Quaternion::identity());
    }

    // A static box: a wall or a floor.
    engine::BoxCollider* Box(const std::string& name, const Vector3& centre, const Vector3& size,
                             int layer = Vexmoor::LayersAndTags::Layers::BLOOD_WALL)
    {
        engine::GameObject* box = engine::GameObject::Create(name);
        box->SetLayer(layer);
        box->transform()->SetPosition(centre);
        auto* collider = box->AddComponent<engine::BoxCollider>();
        collider->SetSize(size);
        return collider;
    }

    engine::testing::Harness h;

private:
    std::vector<std::unique_ptr<engine::Template>> m_templates;
};

} // namespace worldtest
