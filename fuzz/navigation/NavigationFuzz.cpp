// Feeds bytes to the baked navigation mesh loader, then plays with what it loaded.
// The loader's documented error is NavMeshException; a crash, a sanitizer report or any other exception
// escaping is a finding. The checksum is recomputed over the mutated body first: it only tells damage from
// intent, and the checks behind it are what must hold against crafted files.

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgentCore.h"
#include "engine/navigation/NavMeshTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace {

using engine::NavMesh;
using engine::NavMeshArea;
using engine::Vector3;

// The baked layout's checksum: FNV-1a (64 bits) of everything after the magic, version and checksum.
constexpr std::size_t CHECKSUM_OFFSET = 12;
constexpr std::size_t BODY_OFFSET = 20;

void Reseal(std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < BODY_OFFSET) return;
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = BODY_OFFSET; i < bytes.size(); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    std::memcpy(bytes.data() + CHECKSUM_OFFSET, &hash, sizeof(hash));
}

// Queries, an agent and an obstacle over the loaded mesh, between points of its own surface.
void Exercise(const std::shared_ptr<NavMesh>& mesh)
{
    const engine::NavMeshTriangulation& triangles = mesh->CalculateTriangulation();
    Vector3 a{0, 0, 0};
    Vector3 b{1, 0, 1};
    if (!triangles.vertices.empty()) {
        a = triangles.vertices.front();
        b = triangles.vertices.back();
    }
    engine::NavMeshPath path;
    mesh->CalculatePath(a, b, NavMeshArea::AllAreas, path);
    engine::NavMeshHit hit;
    mesh->SamplePosition((a + b) * 0.5f, hit, 5.0f, NavMeshArea::AllAreas);
    mesh->Raycast(a, b, hit, NavMeshArea::AllAreas);

    engine::NavMeshAgentCore agent;
    agent.SetNavMesh(mesh);
    agent.Warp(a);
    agent.SetDestination(b);
    agent.SetNextPosition(a + (b - a) * 0.25f);
    (void)agent.desiredVelocity();
    // Across the first off-mesh link, as a body would go: to its start, then to its end.
    for (const engine::NavMeshLinkDesc& link : mesh->links()) {
        (void)mesh->LinkConnection(0);
        agent.Warp(link.start);
        agent.SetDestination(link.end + (link.end - link.start));
        agent.SetNextPosition(link.start);
        agent.SetNextPosition((link.start + link.end) * 0.5f);
        agent.SetNextPosition(link.end);
        (void)agent.corners();
        break;
    }

    engine::NavMeshObstacleDesc obstacle;
    obstacle.center = (a + b) * 0.5f;
    mesh->AddObstacle(obstacle);
    mesh->Update();
    mesh->CalculatePath(a, b, NavMeshArea::AllAreas, path);
    agent.SetNextPosition(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    Reseal(bytes);
    std::shared_ptr<NavMesh> mesh;
    try {
        mesh = NavMesh::FromBytes(bytes, "fuzz.navmesh");
    } catch (const engine::NavMeshException&) {
        return 0;
    }
    try {
        Exercise(mesh);
    } catch (const engine::NavMeshException&) {
        // A tile that cannot be rebuilt around the obstacle is reported, not a crash.
    }
    return 0;
}
