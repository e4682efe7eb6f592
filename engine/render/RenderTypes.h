#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace engine {

// What a camera clears its target to before drawing.
enum class CameraClearFlags
{
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};

// How a renderer takes part in shadow maps.
enum class ShadowCastingMode
{
    Off = 0,
    On = 1,
    TwoSided = 2,
    ShadowsOnly = 3,
};

// Where a renderer (or an instanced draw) gets its light-probe lighting from.
enum class LightProbeUsage
{
    Off = 0,
    BlendProbes = 1,
    UseProxyVolume = 2,
    CustomProvided = 4,
};

// How a camera sorts opaque geometry.
enum class OpaqueSortMode
{
    Default = 0,
    FrontToBack = 1,
    NoDistanceSort = 2,
};

// Extra textures a camera renders (bit flags).
enum class DepthTextureMode
{
    None = 0,
    Depth = 1,
    DepthNormals = 2,
    MotionVectors = 4,
};

enum class LightType
{
    Spot = 0,
    Directional = 1,
    Point = 2,
};

template <> struct EnumNames<CameraClearFlags>
{
    static constexpr EnumEntry entries[] = {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}};
};

template <> struct EnumNames<ShadowCastingMode>
{
    static constexpr EnumEntry entries[] = {{"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3}};
};

template <> struct EnumNames<LightProbeUsage>
{
    static constexpr EnumEntry entries[] = {
        {"Off", 0}, {"BlendProbes", 1}, {"UseProxyVolume", 2}, {"CustomProvided", 4}};
};

template <> struct EnumNames<OpaqueSortMode>
{
    static constexpr EnumEntry entries[] = {{"Default", 0}, {"FrontToBack", 1}, {"NoDistanceSort", 2}};
};

template <> struct EnumNames<DepthTextureMode>
{
    static constexpr EnumEntry entries[] = {
        {"None", 0}, {"Depth", 1}, {"DepthNormals", 2}, {"MotionVectors", 4}};
    static constexpr bool flags = true;
};

template <> struct EnumNames<LightType>
{
    static constexpr EnumEntry entries[] = {{"Spot", 0}, {"Directional", 1}, {"Point", 2}};
};

constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b)
{
    return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}

} // namespace engine
