#pragma once

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace rendertest {

// Records the render callbacks its object receives, in order.
class Watcher : public engine::Behaviour
{
public:
    std::vector<std::string> calls;
    std::vector<engine::GameObject*> collided;

    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
    void OnParticleSystemStopped() override { calls.push_back("stopped"); }
    void OnParticleCollision(engine::GameObject& other) override
    {
        calls.push_back("collision:" + other.name());
        collided.push_back(&other);
    }
};

// A camera object tagged "MainCamera" at the origin looking along +z.
inline engine::Camera* MakeMainCamera(const engine::Vector3& position = engine::Vector3::zero())
{
    engine::GameObject* object = engine::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform()->SetPosition(position);
    return object->AddComponent<engine::Camera>();
}

// A unit cube centred on its origin (eight corners, no triangles needed for bounds).
inline void FillUnitCube(engine::Mesh& mesh)
{
    std::vector<engine::Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    mesh.SetVertices(std::move(corners));
}

} // namespace rendertest
