#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The stepped progress bar of the boot and loading screens: a filled image and a "{0:00} %" label.
// Values are given in steps of the bar (Stepts of them for the whole bar); the bar keeps the fraction.
// Callers advance it by whole steps with SetProgress(CurrentStep() + 1) and show part of a step with
// SetProgress(CurrentStep() + fraction). The image and the label may be absent.
class ProgressBar : public Script
{
public:
    static constexpr const char* LABEL_FORMAT = "{0:02} %";

    // The steps of the whole bar (default 1; below 1 counts as 1).
    int Stepts() const { return m_stepts; }
    void SetStepts(int steps) { m_stepts = steps; }
    // The fraction shown, 0..1.
    float Progress() const { return m_progress; }
    // Shows `steps`: the fraction steps / Stepts clamped to 0..1 (not a number counts as 0), the image
    // filled to it and the label showing it in whole percent rounded down.
    virtual void SetProgress(float steps);
    // The whole steps shown: Stepts x the fraction, rounded down.
    virtual int CurrentStep() const;
    // The filled image and the label that show the fraction.
    void SetTargets(engine::Image* image, engine::Text* text);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    int StepCount() const { return m_stepts < 1 ? 1 : m_stepts; }

    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::Text> m_text;
    float m_progress = 0.0f;
    int m_stepts = 1;
};

} // namespace Vexmoor
