#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/jobs/NativeArray.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Vexmoor {

// A blood decal waiting to be placed: where it lies, the surface normal there, its size, its atlas tile
// and its life in seconds.
struct BloodSplatterEmitParams
{
    engine::Vector3 position;
    engine::Vector3 normal;
    float scale = 0.0f;
    int index = 0;
    float duration = 0.0f;

    // "Position: ...\nNormal: ...\nScale: ...\nIndex: ...\nDuration: ...\n" (for debugging).
    std::string ToString() const;
};

// A placed blood decal: its pose, atlas tile and the seconds it has left.
struct BloodSplatterParticle
{
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 scale;
    int index = 0;
    float duration = 0.0f;

    // "Position: ...\nRotation: ...\nScale: ...\nIndex: ...\nDuration: ...\n" (for debugging).
    std::string ToString() const;
};

// The atlas of decal tiles: x tiles across, y down.
struct BloodAtlasSize
{
    int x = 1;
    int y = 1;

    void VisitFields(engine::FieldVisitor& visitor)
    {
        engine::Field(visitor, "x", x);
        engine::Field(visitor, "y", y);
    }
};

// Places the emitted decals after the live ones: decal n + i (n the live count) lies at the emit's
// position lifted by `offset` along its normal, turned so that its local Z lies along the normal (the
// reference axis `up`, or `right` near the vertical), scaled uniformly; then the live count grows by
// the emits placed (never beyond the particles array).
struct BloodSplatterAddJob
{
    static constexpr engine::Vector3 up = engine::Vector3::up();
    static constexpr engine::Vector3 right = engine::Vector3::right();

    engine::NativeArray<BloodSplatterParticle> particles;
    engine::NativeArray<BloodSplatterEmitParams> emits;
    int countEmits = 0;
    float offset = 0.0f;
    engine::NativeArray<int> count; // one entry: the live count

    void Execute();
};

// For decal i: its tile's atlas scale and offset (1/x, 1/y, (t mod x)/x, (t div x)/y), its position,
// its draw matrix (translation, rotation, scale) and its life lowered by the frame time.
struct BloodSplatterUpdateJob
{
    static constexpr int BATCH_SIZE = 32;

    engine::NativeArray<engine::Vector4> customData;
    engine::NativeArray<engine::Vector3> positions;
    engine::NativeArray<engine::Matrix4x4> renderPositions;
    BloodAtlasSize size;
    float deltaTime = 0.0f;
    engine::NativeArray<BloodSplatterParticle> particles;

    void Execute(int index);
};

// Removes the decals whose life is below 0, walking from the last to the first: each is replaced by
// the current last decal (order is not kept).
struct BloodSplatterRemoveJob
{
    engine::NativeArray<BloodSplatterParticle> particles;
    engine::NativeArray<int> count;

    void Execute();
};

} // namespace Vexmoor
