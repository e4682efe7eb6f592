/*
 * Carries noise parameters from sets of prepared values to the materials that UI elements draw
 * with. One holder's Apply pushes its values into another holder through the setters, a group
 * repeats that for its children on each frame, and a controller's Refresh writes the values it
 * holds at that moment into its private material. Nothing signals a change: a new value waits in
 * the fields until the next Apply or Refresh copies it on. AnimatedNoiseController stands apart
 * from this chain and feeds its own material copy with a sprite rectangle and a clock.
 */
#include "game/ui/menus/LS_NoiseShader.h"

#include "engine/math/Vector4.h"
#include "engine/render/ShaderProperties.h"
#include "engine/runtime/Time.h"

namespace Vexmoor::UI::LevelSelector {

// Overwrites the whole set without blending, so nothing of the target's earlier values survives. A
// parameter added to INoiseShader has to be added here as well as in VisitFields, NoiseShaderIds
// and Refresh; left out here, the target would silently keep its old value.
void LS_BaseNoiseShader::Apply(INoiseShader& target) const
{
    target.SetOctaves(m_octaves);
    target.SetOffsetX(m_offsetX);
    target.SetOffsetY(m_offsetY);
    target.SetLacunarity(m_lacunarity);
    target.SetGain(m_gain);
    target.SetValue(m_value);
    target.SetAmplitude(m_amplitude);
    target.SetFrequency(m_frequency);
    target.SetPower(m_power);
    target.SetScale(m_scale);
    target.SetMinAnimatedNoise(m_minAnimatedNoise);
    target.SetMaxAnimatedNoise(m_maxAnimatedNoise);
    target.SetSpeedAnimatedNoise(m_speedAnimatedNoise);
    target.SetDistortionSpeed(m_distortionSpeed);
}

void LS_BaseNoiseShader::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_offsetX", m_offsetX);
    engine::Field(visitor, "m_offsetY", m_offsetY);
    engine::Field(visitor, "m_octaves", m_octaves);
    engine::Field(visitor, "m_lacunarity", m_lacunarity);
    engine::Field(visitor, "m_gain", m_gain);
    engine::Field(visitor, "m_value", m_value);
    engine::Field(visitor, "m_amplitude", m_amplitude);
    engine::Field(visitor, "m_frequency", m_frequency);
    engine::Field(visitor, "m_power", m_power);
    engine::Field(visitor, "m_scale", m_scale);
    engine::Field(visitor, "m_minAnimatedNoise", m_minAnimatedNoise);
    engine::Field(visitor, "m_maxAnimatedNoise", m_maxAnimatedNoise);
    engine::Field(visitor, "m_speedAnimatedNoise", m_speedAnimatedNoise);
    engine::Field(visitor, "m_distortionSpeed", m_distortionSpeed);
}

// Copies once, at the call: values changed in this set afterwards reach the target only when
// Initialize runs again. When the target is a group, the group's own OnFrame then hands the values
// on to its children.
void LS_BaseNoiseShaderAnimation::Initialize()
{
    if (LS_BaseNoiseShader* target = m_target.get()) Apply(*target);
}

void LS_BaseNoiseShaderAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    LS_BaseNoiseShader::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
}

void LS_NoiseGroupShader::OnCreate()
{
    LS_BaseNoiseShader::OnCreate();
    Collect();
}

// Takes a snapshot of the children. GetShaders does not search again once the flag is set, so a
// holder added below this object later is not followed. The group finds itself too, which is
// harmless because Apply then assigns each field its own value.
void LS_NoiseGroupShader::Collect()
{
    m_shaders.clear();
    for (INoiseShader* shader : GetComponentsInChildren<INoiseShader>(true))
        m_shaders.emplace_back(shader);
    // A separate flag, not a test for an empty list, records that the search was done, so an empty
    // result would not cause a new search on every frame.
    m_collected = true;
}

// Also works before OnCreate, by collecting on demand; OnCreate then rebuilds the list. The
// returned reference is to the member itself, so its contents change with the next Collect.
const std::vector<engine::Ref<INoiseShader>>& LS_NoiseGroupShader::GetShaders()
{
    if (!m_collected) Collect();
    return m_shaders;
}

void LS_NoiseGroupShader::OnFrame()
{
    // The list is not pruned: an entry whose reference gives null keeps its place and is skipped.
    for (const engine::Ref<INoiseShader>& known : GetShaders())
        if (INoiseShader* shader = known.get()) Apply(*shader);
}

NoiseShaderIds NoiseShaderIds::Lookup()
{
    using engine::Shader;
    // The values are matched to the fields of NoiseShaderIds by position alone. All of them have
    // the same integer type, so swapping two lines would still compile and send one parameter to
    // the other's shader property.
    return NoiseShaderIds{Shader::PropertyToID("_OffsetX"),
                          Shader::PropertyToID("_OffsetY"),
                          Shader::PropertyToID("_Octaves"),
                          Shader::PropertyToID("_Lacunarity"),
                          Shader::PropertyToID("_Gain"),
                          Shader::PropertyToID("_Value"),
                          Shader::PropertyToID("_Amplitude"),
                          Shader::PropertyToID("_Frequency"),
                          Shader::PropertyToID("_Power"),
                          Shader::PropertyToID("_Scale"),
                          Shader::PropertyToID("_MinAnimatedNoise"),
                          Shader::PropertyToID("_MaxAnimatedNoise"),
                          Shader::PropertyToID("_SpeedAnimatedNoise"),
                          Shader::PropertyToID("_DistortionSpeed")};
}

template <class T> void LS_BaseNoiseShaderController<T>::OnCreate()
{
    LS_BaseNoiseShader::OnCreate();
    // Refresh depends on this step: until it has run, m_ids holds only zeros.
    m_ids = NoiseShaderIds::Lookup();
}

template <class T> void LS_BaseNoiseShaderController<T>::OnActivate()
{
    LS_BaseNoiseShader::OnActivate();
    Refresh();
}

template <class T> void LS_BaseNoiseShaderController<T>::Refresh()
{
    if (!m_target) return;
    // The source is read only while there is no copy. Without a source each call tries again, so
    // one set later is picked up on the next frame; once the copy exists, a new source material
    // changes nothing.
    if (m_currentMaterial == nullptr) {
        const engine::Material* source = m_material.get();
        if (source == nullptr) return;
        // Writing to a copy keeps these values out of the source, which other elements may share.
        // The controller owns the copy and hands the element just a pointer.
        m_currentMaterial = std::make_unique<engine::Material>(*source);
    }
    engine::Material& material = *m_currentMaterial;
    // Compares addresses, so the setter runs on the first pass and after something else has
    // replaced the element's material, not on every frame.
    if (GetMaterial() != &material) SetMaterial(&material);
    material.SetInt(m_ids.octaves, m_octaves);
    material.SetFloat(m_ids.offsetX, m_offsetX);
    material.SetFloat(m_ids.offsetY, m_offsetY);
    material.SetFloat(m_ids.lacunarity, m_lacunarity);
    material.SetFloat(m_ids.gain, m_gain);
    material.SetFloat(m_ids.value, m_value);
    material.SetFloat(m_ids.amplitude, m_amplitude);
    material.SetFloat(m_ids.frequency, m_frequency);
    material.SetFloat(m_ids.power, m_power);
    material.SetFloat(m_ids.scale, m_scale);
    material.SetFloat(m_ids.minAnimatedNoise, m_minAnimatedNoise);
    material.SetFloat(m_ids.maxAnimatedNoise, m_maxAnimatedNoise);
    material.SetFloat(m_ids.speedAnimatedNoise, m_speedAnimatedNoise);
    material.SetFloat(m_ids.distortionSpeed, m_distortionSpeed);
}

template <class T> void LS_BaseNoiseShaderController<T>::VisitFields(engine::FieldVisitor& visitor)
{
    LS_BaseNoiseShader::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
    engine::Field(visitor, "m_material", m_material);
}

// The template's members are defined in this source file, so only the types named here can be
// linked. A controller for another element type needs its own line here and a matching extern line
// in the header.
template class LS_BaseNoiseShaderController<engine::Image>;
template class LS_BaseNoiseShaderController<engine::Text>;

engine::Object* LS_NoiseImageShaderController::GetMaterial() const
{
    const engine::Image* image = m_target.get();
    return image != nullptr ? image->material() : nullptr;
}

void LS_NoiseImageShaderController::SetMaterial(engine::Material* material)
{
    if (engine::Image* image = m_target.get()) image->SetMaterial(material);
}

engine::Object* LS_NoiseTextShaderController::GetMaterial() const
{
    const engine::Text* text = m_target.get();
    return text != nullptr ? text->fontMaterial() : nullptr;
}

void LS_NoiseTextShaderController::SetMaterial(engine::Material* material)
{
    if (engine::Text* text = m_target.get()) text->SetFontMaterial(material);
}

} // namespace Vexmoor::UI::LevelSelector

namespace Vexmoor {

// Filled in during static initialisation and shared by all instances; static initialisers in other
// source files cannot count on them being set.
const std::int32_t AnimatedNoiseController::RECT_ID = engine::Shader::PropertyToID("_Rect");
const std::int32_t AnimatedNoiseController::ANIMATED_TIME_ID = engine::Shader::PropertyToID("_AnimatedTime");

void AnimatedNoiseController::OnCreate()
{
    Script::OnCreate();
    engine::Image* image = m_target.get();
    // The cast gives null when the image's material is some other kind of object. That case, a
    // missing material and a missing image all end in a default-made material, so m_material is
    // set in every case.
    const auto* source =
        image != nullptr ? dynamic_cast<const engine::Material*>(image->material()) : nullptr;
    m_material = source != nullptr ? std::make_unique<engine::Material>(*source)
                                   : std::make_unique<engine::Material>();
    if (image != nullptr) image->SetMaterial(m_material.get());
    m_time = 0.0f;
}

void AnimatedNoiseController::OnActivate()
{
    Script::OnActivate();
    const engine::Image* image = m_target.get();
    const engine::Sprite* sprite = image != nullptr ? image->sprite() : nullptr;
    if (sprite == nullptr || m_material == nullptr) return;
    const engine::Rect& area = sprite->rect();
    const engine::Vector2& size = sprite->textureSize();
    // Keeps the divisions below from dividing by zero; the rectangle already in the material then
    // stays.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // Pixels become fractions of the texture. A sprite at (128, 64), 256 wide and 64 high, in a
    // 1024 by 512 texture gives (0.125, 0.125, 0.25, 0.125). This is worked out at activation
    // only, so a sprite swapped later counts from the next activation.
    m_material->SetVector(RECT_ID, engine::Vector4(area.x / size.x, area.y / size.y, area.width / size.x,
                                                   area.height / size.y));
}

void AnimatedNoiseController::OnFrame()
{
    if (m_material == nullptr) return;
    // Unscaled time keeps the noise moving while the game's time scale is 0. Activation does not
    // reset the clock, so it goes on from its last value.
    m_time += engine::Time::unscaledDeltaTime();
    m_material->SetFloat(ANIMATED_TIME_ID, m_time);
}

void AnimatedNoiseController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
}

} // namespace Vexmoor
