#pragma once

namespace Vexmoor {

// A show/hide animation between two end poses.
class IAnimation
{
public:
    virtual ~IAnimation() = default;
    // Jump to the shown / hidden end pose.
    virtual void GoToShow() = 0;
    virtual void GoToHide() = 0;
    // Start showing / hiding; answer the animation's length in seconds.
    virtual float Show() = 0;
    virtual float Hide() = 0;
};

// A pose of a transform animation, with the seconds it takes to reach it.
class ITranformAnimationData
{
public:
    virtual ~ITranformAnimationData() = default;
    virtual float GetDurtaion() const = 0;
};

} // namespace Vexmoor
