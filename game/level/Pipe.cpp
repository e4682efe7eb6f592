/*
 * Turns a grenade lying in an open pipe into an explosion, a score and one pipe less in the
 * manager's group. OnCreate gathers the parts and OnStart lays the fragments to rest; once
 * PipeManager has opened the pipe, OnZoneStay starts the timer, OnFrame advances it and its end
 * runs ExplodeAction, then Explode. The parts are held as references that may be empty, and a step
 * whose part is missing is skipped.
 */
#include "game/level/Pipe.h"

#include "engine/content/Template.h"
#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/LayersAndTags.h"
#include "game/core/ObjectExtensions.h"
#include "game/level/PipeManager.h"
#include "game/level/PracticeScore.h"
#include "game/weapons/SingleFragmentationGrenade.h"
#include "game/world/AttackablePhysicProp.h"

namespace Vexmoor {

Pipe::Pipe() = default;
Pipe::~Pipe() = default;

void Pipe::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "order", order);
    engine::Field(visitor, "points", points);
}

void Pipe::OnCreate()
{
    Script::OnCreate();
    m_capsuleCollider = GetComponentInChildren<engine::CapsuleCollider>(true);
    m_meshCollider = GetComponentInChildren<engine::MeshCollider>(true);
    m_explodeParticle = GetComponentInChildren<engine::ParticleSystem>(true);
    m_tubeFragments.clear();
    for (AttackablePhysicProp* fragment : GetComponentsInChildren<AttackablePhysicProp>(true))
        m_tubeFragments.emplace_back(fragment);
    // Needs the capsule found above; the pipe then stays shut until the manager opens its group.
    EnablePipe(false);
    // The timer is set up but left stopped; only a grenade found in OnZoneStay starts it.
    m_explodeTimer.duration = EXPLODE_DELAY;
    m_explodeTimer.autoReset = false;
    m_explodeTimer.OnElapsed.Add(this, &Pipe::ExplodeAction);
    m_explodeTimer.Stop();
}

void Pipe::OnStart()
{
    Script::OnStart();
    m_grenade = nullptr;
    m_explodeTimer.Stop();
    // The pieces belong to the intact pipe until Explode reverses both settings. A piece that has
    // been destroyed leaves an empty reference and is passed over.
    for (const engine::Ref<AttackablePhysicProp>& fragment : m_tubeFragments) {
        if (AttackablePhysicProp* piece = fragment.get()) {
            if (engine::Collider* collider = piece->GetCollider()) collider->SetEnabled(false);
            ObjectExtension::SetLayerRecursivily(*piece->gameObject(), LayersAndTags::Layers::DEFAULT);
        }
    }
}

void Pipe::SetPipeManager(PipeManager* manager)
{
    m_pipeManager = manager;
}

bool Pipe::IsOpen() const
{
    const engine::CapsuleCollider* zone = m_capsuleCollider.get();
    return zone != nullptr && zone->enabled();
}

void Pipe::EnablePipe(bool enable)
{
    // Switched before the manager is looked up, so a pipe without a manager or arrow template
    // still opens and only lacks its indicator.
    if (engine::CapsuleCollider* zone = m_capsuleCollider.get()) zone->SetEnabled(enable);
    if (!enable) {
        if (engine::GameObject* indicator = m_arrowIndicator.get()) indicator->SetActive(false);
        return;
    }
    const PipeManager* manager = m_pipeManager.get();
    const engine::Template* arrow = manager != nullptr ? manager->arrowTemplate.get() : nullptr;
    if (arrow == nullptr) return;
    engine::GameObject* indicator = engine::Instantiate(*arrow, transform(), false);
    // Put at the pipe's origin and then raised in world space, so the indicator stands straight
    // above even a tilted pipe: with the pipe at height 1.5 it ends at 3.5.
    indicator->transform()->SetLocalPosition(engine::Vector3::zero());
    indicator->transform()->SetPosition(indicator->transform()->position() +
                                        engine::Vector3::up() * INDICATOR_HEIGHT);
    m_arrowIndicator = indicator;
}

void Pipe::OnFrame()
{
    m_explodeTimer.Update(engine::Time::deltaTime());
}

void Pipe::OnZoneStay(engine::Collider& other)
{
    Weapons::SingleFragmentationGrenade* grenade = other.GetComponent<Weapons::SingleFragmentationGrenade>();
    m_grenade = grenade;
    if (grenade == nullptr) return;
    const engine::MeshCollider* mesh = m_meshCollider.get();
    // Reaching the capsule is not enough. The test takes the grenade's position as a single point,
    // so a grenade that merely touches the pipe from outside does not start the timer.
    if (mesh != nullptr && mesh->bounds().Contains(grenade->transform()->position())) m_explodeTimer.Start();
}

void Pipe::ExplodeAction()
{
    // The grenade may be gone by the end of the delay; the pipe blows apart all the same.
    if (Weapons::SingleFragmentationGrenade* grenade = m_grenade.get()) grenade->Explode();
    Explode();
}

void Pipe::Explode()
{
    EnablePipe(false);
    // The mesh goes off before the pieces get their colliders, so the whole pipe and its fragments
    // are not solid at the same time.
    if (engine::MeshCollider* mesh = m_meshCollider.get()) mesh->SetEnabled(false);
    for (const engine::Ref<AttackablePhysicProp>& fragment : m_tubeFragments) {
        if (AttackablePhysicProp* piece = fragment.get()) {
            if (engine::Collider* collider = piece->GetCollider()) collider->SetEnabled(true);
            ObjectExtension::SetLayerRecursivily(*piece->gameObject(), LayersAndTags::Layers::DINAMYC_OBJECT);
        }
    }
    if (engine::ParticleSystem* particle = m_explodeParticle.get()) particle->Play();
    // Scored before it leaves its group: the last pipe's leaving ends the level, whose rewards are
    // worked out from the scoreboard there and then.
    PracticeScore::AddSpecialPoints(points);
    PracticeScore::ShowPoints(transform()->position(), transform()->forward(), points);
    if (PipeManager* manager = m_pipeManager.get()) manager->PipeDestroy(this);
}

} // namespace Vexmoor
