#pragma once

// The Detour side of a navigation mesh, for benchmarks and tools that compare the engine with Detour
// itself. Game code never includes it: it brings in Detour's own header.

#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>

namespace engine {

struct NavMeshDetour
{
    // The Detour mesh under `mesh`: valid while the mesh lives; its tiles change at the mesh's Update().
    static const dtNavMesh& MeshOf(const NavMesh& mesh);
    // How far its surfaces sit above the world's: Detour height = world height + HeightOffsetOf(mesh).
    static float HeightOffsetOf(const NavMesh& mesh);
};

} // namespace engine
