/*
 * Runs one light from a status and a timer: Emit and Play restart the timer and light it, and
 * OnFrame ends the flash or flips the light when the time is up.
 */
#include "game/weapons/WeaponMuzzleLight.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

void WeaponMuzzleLight::OnCreate()
{
    Script::OnCreate();
    m_light = GetComponentInChildren<engine::Light>(true);
}

void WeaponMuzzleLight::OnActivate()
{
    Script::OnActivate();
    // Only the light changes here; the status and timer are kept, so a running Loop goes on
    // flipping from OnFrame.
    SetLight(false);
}

void WeaponMuzzleLight::Initialize(Weapon* weapon, bool isDoubleWeapon, bool isSuppressedWeapon)
{
    m_object = gameObject();
    m_weapon = weapon;
    m_isDoubleWeapon = isDoubleWeapon;
    m_isSuppressedWeapon = isSuppressedWeapon;
}

void WeaponMuzzleLight::SetLight(bool on)
{
    if (engine::Light* light = m_light.get()) light->SetEnabled(on);
}

bool WeaponMuzzleLight::IsLit() const
{
    const engine::Light* light = m_light.get();
    return light != nullptr && light->enabled();
}

void WeaponMuzzleLight::Emit()
{
    m_time = 0.0f;
    m_status = Status::Emit;
    SetLight(true);
}

void WeaponMuzzleLight::Play()
{
    m_time = 0.0f;
    m_status = Status::Loop;
    SetLight(true);
}

void WeaponMuzzleLight::Stop()
{
    m_status = Status::None;
    SetLight(false);
}

void WeaponMuzzleLight::OnFrame()
{
    m_time += engine::Time::deltaTime();
    // The excess is dropped when the timer restarts: at 0.5 s with 0.2 s frames, Loop flips after
    // 0.6 s and again at 1.2 s, not at 1.0 s.
    if (!(m_time > m_emitDurtaion)) return;
    if (m_status == Status::Loop) {
        m_time = 0.0f;
        SetLight(!IsLit());
    } else if (m_status == Status::Emit) {
        m_status = Status::None;
        SetLight(false);
    }
}

bool WeaponMuzzleLight::IsExecutable() const
{
    const Weapon* weapon = m_weapon.get();
    const engine::GameObject* object = m_object.get();
    // False before Initialize, since both references are still null.
    return weapon != nullptr && object != nullptr && object->activeInHierarchy() &&
           m_isDoubleWeapon == weapon->IsDouble() && m_isSuppressedWeapon == weapon->IsSuppressed();
}

void WeaponMuzzleLight::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_emitDurtaion", m_emitDurtaion);
}

} // namespace Vexmoor::Weapons
