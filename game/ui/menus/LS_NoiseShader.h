#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IScript.h"
#include "game/core/Script.h"
#include "game/ui/menus/LS_IntroAnimations.h"

namespace Vexmoor::UI::LevelSelector {

// The fourteen parameters of the level selector's noise shader, write-only.
class INoiseShader : public virtual IScript
{
public:
    virtual void SetOffsetX(float value) = 0;
    virtual void SetOffsetY(float value) = 0;
    virtual void SetOctaves(int value) = 0;
    virtual void SetLacunarity(float value) = 0;
    virtual void SetGain(float value) = 0;
    virtual void SetValue(float value) = 0;
    virtual void SetAmplitude(float value) = 0;
    virtual void SetFrequency(float value) = 0;
    virtual void SetPower(float value) = 0;
    virtual void SetScale(float value) = 0;
    virtual void SetMinAnimatedNoise(float value) = 0;
    virtual void SetMaxAnimatedNoise(float value) = 0;
    virtual void SetSpeedAnimatedNoise(float value) = 0;
    virtual void SetDistortionSpeed(float value) = 0;
};

// Holds a set of the noise parameters (the scene may set others than the defaults) and copies them to
// another holder.
class LS_BaseNoiseShader : public Script, public virtual INoiseShader
{
public:
    void SetOffsetX(float value) override { m_offsetX = value; }
    void SetOffsetY(float value) override { m_offsetY = value; }
    void SetOctaves(int value) override { m_octaves = value; }
    void SetLacunarity(float value) override { m_lacunarity = value; }
    void SetGain(float value) override { m_gain = value; }
    void SetValue(float value) override { m_value = value; }
    void SetAmplitude(float value) override { m_amplitude = value; }
    void SetFrequency(float value) override { m_frequency = value; }
    void SetPower(float value) override { m_power = value; }
    void SetScale(float value) override { m_scale = value; }
    void SetMinAnimatedNoise(float value) override { m_minAnimatedNoise = value; }
    void SetMaxAnimatedNoise(float value) override { m_maxAnimatedNoise = value; }
    void SetSpeedAnimatedNoise(float value) override { m_speedAnimatedNoise = value; }
    void SetDistortionSpeed(float value) override { m_distortionSpeed = value; }

    // Copies the fourteen values to `target` through its setters (Octaves first).
    void Apply(INoiseShader& target) const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    LS_BaseNoiseShader() = default;

    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    int m_octaves = 7;
    float m_lacunarity = 3.99f;
    float m_gain = 0.573f;
    float m_value = 2.0f;
    float m_amplitude = 2.97f;
    float m_frequency = 15.3f;
    float m_power = 5.0f;
    float m_scale = 100.0f;
    float m_minAnimatedNoise = 0.5f;
    float m_maxAnimatedNoise = 0.8f;
    float m_speedAnimatedNoise = 10.16f;
    float m_distortionSpeed = 9.0f;
};

// A prepared set of values that the intro puts on its target when it starts or ends; nothing without
// a target.
class LS_BaseNoiseShaderAnimation : public LS_BaseNoiseShader
{
public:
    void Initialize();
    void SetTarget(LS_BaseNoiseShader* target) { m_target = target; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<LS_BaseNoiseShader> m_target;
};

class LS_NoiseShaderStartAnimation : public LS_BaseNoiseShaderAnimation, public virtual IStartAnimation
{
public:
    void Initialize() override { LS_BaseNoiseShaderAnimation::Initialize(); }
};

class LS_NoiseShaderEndAnimation : public LS_BaseNoiseShaderAnimation, public virtual IEndAnimation
{
public:
    void Initialize() override { LS_BaseNoiseShaderAnimation::Initialize(); }
};

class IGroupNoiseShader : public virtual IScript
{
public:
    virtual const std::vector<engine::Ref<INoiseShader>>& GetShaders() = 0;
};

// Copies its own values to every noise holder among its children (inactive ones included, itself
// among them) each frame, so that they follow it one frame after it changes.
class LS_NoiseGroupShader : public LS_BaseNoiseShader, public virtual IGroupNoiseShader
{
public:
    const std::vector<engine::Ref<INoiseShader>>& GetShaders() override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Collect();

    std::vector<engine::Ref<INoiseShader>> m_shaders;
    bool m_collected = false;
};

// The shader property ids of the noise parameters, looked up once.
struct NoiseShaderIds
{
    std::int32_t offsetX;
    std::int32_t offsetY;
    std::int32_t octaves;
    std::int32_t lacunarity;
    std::int32_t gain;
    std::int32_t value;
    std::int32_t amplitude;
    std::int32_t frequency;
    std::int32_t power;
    std::int32_t scale;
    std::int32_t minAnimatedNoise;
    std::int32_t maxAnimatedNoise;
    std::int32_t speedAnimatedNoise;
    std::int32_t distortionSpeed;

    static NoiseShaderIds Lookup();
};

// Writes its values into its UI element's own copy of m_material, at activation and every frame: the
// copy is made once (none without m_material), given back to the element whenever its material is
// another, and "_Octaves" is written as an integer, the thirteen others as floats. Without a target it
// does nothing.
template <class T> class LS_BaseNoiseShaderController : public LS_BaseNoiseShader
{
public:
    void Refresh();
    T* Target() const { return m_target.get(); }
    void SetTarget(T* target) { m_target = target; }
    void SetSourceMaterial(engine::Material* material) { m_material = material; }
    engine::Material* CurrentMaterial() const { return m_currentMaterial.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    virtual engine::Object* GetMaterial() const = 0;
    virtual void SetMaterial(engine::Material* material) = 0;

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override { Refresh(); }

    engine::Ref<T> m_target;

private:
    engine::Ref<engine::Material> m_material;
    NoiseShaderIds m_ids{};
    std::unique_ptr<engine::Material> m_currentMaterial;
};

// The controller of an image: its material.
class LS_NoiseImageShaderController : public LS_BaseNoiseShaderController<engine::Image>
{
protected:
    engine::Object* GetMaterial() const override;
    void SetMaterial(engine::Material* material) override;
};

// The controller of a text label: its font material.
class LS_NoiseTextShaderController : public LS_BaseNoiseShaderController<engine::Text>
{
protected:
    engine::Object* GetMaterial() const override;
    void SetMaterial(engine::Material* material) override;
};

extern template class LS_BaseNoiseShaderController<engine::Image>;
extern template class LS_BaseNoiseShaderController<engine::Text>;

} // namespace Vexmoor::UI::LevelSelector

namespace Vexmoor {

// Feeds an image's own material copy (made at creation) with its sprite's rectangle in texture
// coordinates ("_Rect", at activation, when it has a sprite) and a clock of real time ("_AnimatedTime",
// every frame).
class AnimatedNoiseController : public Script
{
public:
    static const std::int32_t RECT_ID;
    static const std::int32_t ANIMATED_TIME_ID;

    engine::Material* material() const { return m_material.get(); }
    // The image (its material is copied at creation).
    void SetTarget(engine::Image* image) { m_target = image; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Image> m_target;
    std::unique_ptr<engine::Material> m_material;
    float m_time = 0.0f;
};

} // namespace Vexmoor
