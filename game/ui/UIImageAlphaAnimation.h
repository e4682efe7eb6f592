#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The alpha animation of the image on its own object. Only what the HUD's buff overlay calls is
// declared here: Play shows the image at full alpha and Stop hides it (alpha 0), at once; the curves
// that fade it in, hold it and fade it out come with the shared widgets.
class UIImageAlphaAnimation : public Script
{
public:
    virtual void Play();
    virtual void Stop();

protected:
    void OnCreate() override;

private:
    void SetAlpha(float alpha);

    engine::Ref<engine::Image> m_image;
};

} // namespace Vexmoor
