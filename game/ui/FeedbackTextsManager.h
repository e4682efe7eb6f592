#pragma once

#include <string_view>

#include "engine/math/Vector3.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

// How a damage number moves (the kind is accepted and not used).
enum class FeedbackTextAnimation
{
    FlyingFadeIn = 0,
};

// The floating damage numbers of the practice targets. Only what the targets call is declared here,
// with a neutral body (nothing shown); the pooled numbers come with the in-world overlays.
class FeedbackTextsManager : public Singleton<FeedbackTextsManager>
{
public:
    static constexpr int DEFAULT_START_SIZE = 10;

    // Shows `text` at the position, facing the direction.
    virtual void ThrowText(const engine::Vector3& /*position*/, const engine::Vector3& /*direction*/,
                           FeedbackTextAnimation /*feedbackTextAnimation*/, std::string_view /*text*/)
    {
    }
};

} // namespace Vexmoor
