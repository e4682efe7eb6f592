/*
 * Keeps blood decals packed at the front of one particle array, with the live count in a one-entry
 * array that the jobs share. The add job appends after the live decals, the update job writes each
 * decal's drawing data and ages it, and the remove job closes the gaps left by expired ones.
 */
#include "game/world/BloodSplatterJobs.h"

#include <fmt/format.h>

#include "game/world/SurfaceRotation.h"

namespace Vexmoor {

namespace {

std::string Text(const engine::Vector3& v)
{
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

std::string Text(const engine::Quaternion& q)
{
    return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}

} // namespace

std::string BloodSplatterEmitParams::ToString() const
{
    return fmt::format("Position: {0}\nNormal: {1}\nScale: {2}\nIndex: {3}\nDuration: {4}\n", Text(position),
                       Text(normal), scale, index, duration);
}

std::string BloodSplatterParticle::ToString() const
{
    return fmt::format("Position: {0}\nRotation: {1}\nScale: {2}\nIndex: {3}\nDuration: {4}\n",
                       Text(position), Text(rotation), Text(scale), index, duration);
}

void BloodSplatterAddJob::Execute()
{
    const int live = count[0];
    int placed = 0;
    // Emits that do not fit are skipped: with 98 live decals, room for 100 and 5 emits, two are
    // placed and the count becomes 100.
    for (int i = 0; i < countEmits && live + placed < particles.Length(); ++i, ++placed) {
        const BloodSplatterEmitParams& emit = emits[i];
        BloodSplatterParticle& particle = particles[live + placed];
        particle.position = emit.position + emit.normal * offset;
        particle.rotation = SurfaceRotation::OnSurface(emit.normal, up);
        particle.scale = engine::Vector3(emit.scale, emit.scale, emit.scale);
        particle.index = emit.index;
        particle.duration = emit.duration;
    }
    count[0] = live + placed;
}

void BloodSplatterUpdateJob::Execute(int index)
{
    BloodSplatterParticle& particle = particles[index];
    const float x = static_cast<float>(size.x);
    const float y = static_cast<float>(size.y);
    // Tiles are numbered row by row. Tile 5 of a 4 x 2 atlas has column 5 % 4 = 1 and row 5 / 4 =
    // 1, giving (0.25, 0.5, 0.25, 0.5). The integer division needs size.x to be non-zero.
    customData[index] = engine::Vector4(1.0f / x, 1.0f / y, static_cast<float>(particle.index % size.x) / x,
                                        static_cast<float>(particle.index / size.x) / y);
    positions[index] = particle.position;
    renderPositions[index] = engine::Matrix4x4::TRS(particle.position, particle.rotation, particle.scale);
    particle.duration -= deltaTime;
}

void BloodSplatterRemoveJob::Execute()
{
    int live = count[0];
    // Walking backwards means the decal moved into a gap has already been checked. With 4 live and
    // decals 1 and 3 expired, 3 is dropped first, then 2 moves into place 1, leaving 2 live. A
    // life of exactly 0 is kept.
    for (int i = live - 1; i >= 0; --i)
        if (particles[i].duration < 0.0f) particles[i] = particles[--live];
    count[0] = live;
}

} // namespace Vexmoor
