/*
 * Packs float colours into bytes and clamps the blend factor of Lerp; a channel of 0.5 becomes
 * 127.5, which rounds to 128.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

uint8_t ToByte(float channel)
{
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

} // namespace

Color::operator Color32() const
{
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Color Color::Lerp(const Color& a, const Color& b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

} // namespace engine
