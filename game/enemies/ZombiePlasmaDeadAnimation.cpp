/*
 * Plays a death in two independent routines, a dissolve on copied materials and a delayed throw of
 * body parts. Initialize must have made the copies before StartAnimation, or there is nothing to
 * dissolve. StartAnimation notes what has to be put back, then starts Dissolve, which drives the
 * copies and restores the originals, and ThrowBodyParts, which waits with its own record of the
 * blow. The count of running dissolves tells OnDeactivate whether that restoring is still owed.
 */
#include "game/enemies/ZombiePlasmaDeadAnimation.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "game/core/Script.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieBodyPart.h"

namespace Vexmoor::Enemies {

// The killing blow as it was when the death started: the attacker's damage lives only for its call, and
// the throw comes seconds later. Its force is the one it had on the zombie, for every target.
class ZombiePlasmaDeadAnimation::CapturedDamage final : public IZombieDamage
{
public:
    // Damage and force depend on who is asked about, so both are worked out for the zombie here;
    // the getters below then ignore their argument.
    CapturedDamage(const IZombieDamage& damage, const IMortal& zombie)
        : m_type(damage.GetDamageType()), m_amount(damage.GetDamage(zombie)), m_position(damage.GetPositon()),
          m_direction(damage.GetDirection()), m_force(damage.GetForce(zombie)),
          m_aggressor(damage.GetAggressor()), m_isBrutality(damage.IsBrutality()),
          m_isCritical(damage.IsCritical())
    {
    }
    // The record is passed by value into the routine, which keeps its own copy across the wait.
    CapturedDamage(const CapturedDamage&) = default;

    // The throw is not to knock anyone back, so the answer is no for each bone, whatever the
    // original blow said.
    bool IsRagdoll(RagdollBones) const override { return false; }
    bool IsBrutality() const override { return m_isBrutality; }
    bool IsCritical() const override { return m_isCritical; }
    DamageType GetDamageType() const override { return m_type; }
    float GetDamage(const IMortal&) const override { return m_amount; }
    engine::Vector3 GetPositon() const override { return m_position; }
    engine::Vector3 GetDirection() const override { return m_direction; }
    Force GetForce(const IMortal&) const override { return m_force; }
    Script* GetAggressor() const override { return m_aggressor.get(); }

private:
    DamageType m_type;
    float m_amount;
    engine::Vector3 m_position;
    engine::Vector3 m_direction;
    Force m_force;
    engine::Ref<Script> m_aggressor;
    bool m_isBrutality;
    bool m_isCritical;
};

ZombiePlasmaDeadAnimation::ZombiePlasmaDeadAnimation() = default;
ZombiePlasmaDeadAnimation::~ZombiePlasmaDeadAnimation() = default;

void ZombiePlasmaDeadAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_zombie", m_zombie);
    engine::Field(visitor, "m_color", m_color);
    engine::Field(visitor, "m_desintegrateSpeed", m_desintegrateSpeed);
    engine::Field(visitor, "m_spawnBodyPartsDelay", m_spawnBodyPartsDelay);
    engine::Field(visitor, "m_onCompleteAnimation", m_onCompleteAnimation);
}

void ZombiePlasmaDeadAnimation::OnEditorReset()
{
    m_zombie = GetComponent<Zombie>();
}

void ZombiePlasmaDeadAnimation::OnCreate()
{
    Script::OnCreate();
    // A zombie assigned in the template wins; the search only fills an empty field.
    if (m_zombie.isUnset()) m_zombie = GetComponent<Zombie>();
}

// Copies the span into a fixed array, because a routine outlives the caller's storage. Eight parts
// fill slots 0 to 7 and leave 8 to 10 empty; of thirteen, the last two are left out.
ZombiePlasmaDeadAnimation::Parts
ZombiePlasmaDeadAnimation::PartsOf(std::span<const engine::Ref<ZombieBodyPart>> bodyParts)
{
    Parts parts;
    for (std::size_t i = 0; i < bodyParts.size() && i < SLOTS; ++i)
        parts[i] = bodyParts[i];
    return parts;
}

engine::Material* ZombiePlasmaDeadAnimation::BodyPartCopy(std::size_t slot) const
{
    return slot < m_bodyPartsMaterials.size() ? m_bodyPartsMaterials[slot].get() : nullptr;
}

// A second call destroys the earlier copies, so it must not come while a dissolve is showing them,
// and pointers from BodyCopy or BodyPartCopy do not outlast it.
void ZombiePlasmaDeadAnimation::Initialize(engine::Material* bodyMaterial,
                                           std::span<const engine::Ref<ZombieBodyPart>> bodyParts)
{
    m_material = bodyMaterial != nullptr ? std::make_unique<engine::Material>(*bodyMaterial) : nullptr;
    m_bodyPartsMaterials.clear();
    // Sized to the parts, with null where a part or its material is missing, so that copy i always
    // belongs to part i.
    m_bodyPartsMaterials.resize(bodyParts.size());
    for (std::size_t i = 0; i < bodyParts.size(); ++i) {
        const ZombieBodyPart* part = bodyParts[i].get();
        const engine::Material* own = part != nullptr ? part->GetMaterial() : nullptr;
        if (own != nullptr) m_bodyPartsMaterials[i] = std::make_unique<engine::Material>(*own);
    }
}

void ZombiePlasmaDeadAnimation::SetFloat(std::int32_t property, float value)
{
    if (engine::Material* body = m_material.get()) body->SetFloat(property, value);
    for (const std::unique_ptr<engine::Material>& copy : m_bodyPartsMaterials)
        if (copy) copy->SetFloat(property, value);
}

void ZombiePlasmaDeadAnimation::InitializeMaterials(engine::Renderer* mainRenderer,
                                                    std::span<const engine::Ref<ZombieBodyPart>> bodyParts,
                                                    std::int32_t colorId, const engine::Color& color,
                                                    std::int32_t floatId, float value, std::int32_t scaleId,
                                                    float scale)
{
    if (engine::Material* body = m_material.get()) {
        body->SetColor(colorId, color);
        body->SetFloat(floatId, value);
        body->SetFloat(scaleId, scale);
        if (mainRenderer != nullptr) mainRenderer->SetMaterial(body);
    }
    // Pairs copies and parts by index and stops at the shorter list. A part without a copy keeps
    // its own material and does not dissolve.
    for (std::size_t i = 0; i < m_bodyPartsMaterials.size() && i < bodyParts.size(); ++i) {
        engine::Material* copy = m_bodyPartsMaterials[i].get();
        ZombieBodyPart* part = bodyParts[i].get();
        if (copy == nullptr || part == nullptr) continue;
        copy->SetColor(colorId, color);
        copy->SetFloat(floatId, value);
        copy->SetFloat(scaleId, scale);
        part->SetMaterial(copy);
    }
}

void ZombiePlasmaDeadAnimation::RestoreMaterials(engine::Renderer* mainRenderer, engine::Material* material,
                                                 std::span<const engine::Ref<ZombieBodyPart>> bodyParts)
{
    if (mainRenderer != nullptr) mainRenderer->SetMaterial(material);
    // Each part is asked for its own material now, at the restore, not when the dissolve began.
    for (const engine::Ref<ZombieBodyPart>& slot : bodyParts)
        if (ZombieBodyPart* part = slot.get()) part->SetMaterial(part->GetMaterial());
}

void ZombiePlasmaDeadAnimation::StartAnimation(const ZombieDamage& damageInfo, engine::Animator* animator,
                                               engine::Renderer* mainRenderer, engine::Material* material,
                                               std::span<const engine::Ref<ZombieBodyPart>> bodyParts)
{
    const Parts parts = PartsOf(bodyParts);
    ++m_runningDissolves;
    // Noted before the routine starts, so a deactivation at any later moment finds what to put
    // back. A new start overwrites the notes of the previous one.
    m_restoreAnimator = animator;
    m_restoreRenderer = mainRenderer;
    m_restoreMaterial = material;
    m_restoreParts = parts;
    StartRoutine(Dissolve(animator, mainRenderer, material, parts));
    const IMortal* zombie = m_zombie.get();
    // Without a zombie or a blow only the throw is left out; the dissolve is already running.
    if (zombie == nullptr || damageInfo.damageInfo == nullptr) return;
    // Captured before returning, while the caller's damage still exists.
    StartRoutine(ThrowBodyParts(damageInfo.bone, CapturedDamage(*damageInfo.damageInfo, *zombie)));
}

engine::Routine ZombiePlasmaDeadAnimation::Dissolve(engine::Ref<engine::Animator> animator,
                                                    engine::Ref<engine::Renderer> mainRenderer,
                                                    engine::Ref<engine::Material> material, Parts bodyParts)
{
    float t = 0.0f;
    if (engine::Animator* frozen = animator.get()) frozen->SetSpeed(0.0f);
    InitializeMaterials(mainRenderer.get(), bodyParts, ID_COLOR, m_color, ID_AMOUNT, 0.0f, ID_SCALE,
                        EDGE_WIDTH);
    // At speed 0.5 and frames of 0.02 seconds, t grows by 0.01, so the dissolve takes about 100
    // frames or 2 seconds. The last value written may pass 1 slightly. The speed must be above
    // zero, or the loop never ends.
    while (t < 1.0f) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime() * m_desintegrateSpeed;
        SetFloat(ID_AMOUNT, t);
    }
    RestoreMaterials(mainRenderer.get(), material.get(), bodyParts);
    if (engine::Animator* thawed = animator.get()) thawed->SetSpeed(1.0f);
    // Counted down before the event, so a listener that deactivates the object does not set off a
    // second restore.
    --m_runningDissolves;
    m_onCompleteAnimation.Invoke();
}

// With the default values this wait of 5 seconds ends about 3 seconds after the dissolve has
// finished.
engine::Routine ZombiePlasmaDeadAnimation::ThrowBodyParts(RagdollBones bone, CapturedDamage damage)
{
    co_await engine::WaitForSeconds(m_spawnBodyPartsDelay);
    // The zombie is looked up after the wait, since it may be gone by then. The blow passed on
    // points into this routine's own copy and is valid only during the call.
    if (Zombie* zombie = m_zombie.get()) zombie->SpawnAndThrowBodyParts(ZombieDamage(bone, &damage), true);
}

void ZombiePlasmaDeadAnimation::OnDeactivate()
{
    // Runs before the base hook; after a finished dissolve the count is zero and nothing is
    // touched.
    if (m_runningDissolves > 0) Restore();
    Script::OnDeactivate();
}

void ZombiePlasmaDeadAnimation::Restore()
{
    // The routines that were cut short never reach their own countdown, so the count is cleared
    // here for the next life.
    m_runningDissolves = 0;
    RestoreMaterials(m_restoreRenderer.get(), m_restoreMaterial.get(), m_restoreParts);
    if (engine::Animator* animator = m_restoreAnimator.get()) animator->SetSpeed(1.0f);
}

} // namespace Vexmoor::Enemies
