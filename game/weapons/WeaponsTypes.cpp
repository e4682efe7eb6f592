/*
 * Ties the weapon module's C++ types to text names, so that they can be reached by name at run
 * time. RegisterWeaponsTypes is the entry point: it fills the registry it is given with the
 * settings asset, then the components, then the methods callable by name, and last adds the
 * animation state behaviours to a separate global registry. The quoted names equal the C++ class
 * and method names without their namespace, but the two are independent: renaming a class leaves
 * its registered name alone, while editing a literal cuts off any content that still uses the old
 * text.
 */
#include "game/weapons/WeaponsTypes.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "game/weapons/AWM.h"
#include "game/weapons/Aa12.h"
#include "game/weapons/Ak47.h"
#include "game/weapons/ArrowObject.h"
#include "game/weapons/Beretta.h"
#include "game/weapons/BulletShellParticle.h"
#include "game/weapons/BulletShotParticle.h"
#include "game/weapons/C4.h"
#include "game/weapons/C4Bomb.h"
#include "game/weapons/Chainsaw.h"
#include "game/weapons/DesertEagle.h"
#include "game/weapons/DoubleBarrel.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/Katana.h"
#include "game/weapons/Knife.h"
#include "game/weapons/KnifeThrowing.h"
#include "game/weapons/M4.h"
#include "game/weapons/M4Grenade.h"
#include "game/weapons/M60.h"
#include "game/weapons/Magnum357.h"
#include "game/weapons/Minigun.h"
#include "game/weapons/Plasma.h"
#include "game/weapons/PlasmaMissile.h"
#include "game/weapons/PlasmaParticleController.h"
#include "game/weapons/Rambow.h"
#include "game/weapons/Rocket.h"
#include "game/weapons/RocketLauncher.h"
#include "game/weapons/Shotgun.h"
#include "game/weapons/SingleFragmentationGrenade.h"
#include "game/weapons/Turret.h"
#include "game/weapons/TurretWeapon.h"
#include "game/weapons/Uzi.h"
#include "game/weapons/Vector.h"
#include "game/weapons/WeaponMuzzleLight.h"
#include "game/weapons/WeaponPendingShotController.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/AWMAnimator.h"
#include "game/weapons/animations/Aa12Animator.h"
#include "game/weapons/animations/Ak47Animator.h"
#include "game/weapons/animations/BerettaAnimator.h"
#include "game/weapons/animations/C4Animator.h"
#include "game/weapons/animations/DesertEagleAnimator.h"
#include "game/weapons/animations/DoubleBarrelAnimator.h"
#include "game/weapons/animations/DoubleBerettaAnimator.h"
#include "game/weapons/animations/DoubleDesertEagleAnimator.h"
#include "game/weapons/animations/DoubleMagnum357Animator.h"
#include "game/weapons/animations/DoubleUziAnimator.h"
#include "game/weapons/animations/FixSoundWeaponEvent.h"
#include "game/weapons/animations/GrenadeAnimator.h"
#include "game/weapons/animations/M4Animator.h"
#include "game/weapons/animations/M60Animator.h"
#include "game/weapons/animations/Magnum357Animator.h"
#include "game/weapons/animations/MeleeWeaponAnimator.h"
#include "game/weapons/animations/MinigunAnimator.h"
#include "game/weapons/animations/PlasmaAnimator.h"
#include "game/weapons/animations/RambowAnimator.h"
#include "game/weapons/animations/RocketLauncherAnimator.h"
#include "game/weapons/animations/ShotgunAnimator.h"
#include "game/weapons/animations/StateAutoGunShoot.h"
#include "game/weapons/animations/StateReloadLoopLimitedTimes.h"
#include "game/weapons/animations/StateWeaponBack.h"
#include "game/weapons/animations/TurretWeaponAnimator.h"
#include "game/weapons/animations/UziAnimator.h"
#include "game/weapons/animations/VectorAnimator.h"

namespace Vexmoor::Weapons {

namespace {

// Publishes the methods of FixSoundWeaponEvent, and one of GrenadeAnimator, under text names.
// Taking a member's address requires the complete class, so the headers of both classes must be
// included here; a forward declaration would not compile. A method added to either class is not
// reachable by name through this registry until it gets a line here.
void RegisterRelayEvents(engine::TypeRegistry& registry)
{
    using Animations::FixSoundWeaponEvent;
    // The extra template argument states the parameter type: this method and PlayWeaponInstance
    // are registered with one engine::Object argument, whereas the other registrations here name
    // none. Changing the parameter of the C++ method means changing this argument too.
    registry.RegisterMethod<FixSoundWeaponEvent, engine::Object>("PlayWeaponSound",
                                                                 &FixSoundWeaponEvent::PlayWeaponSound);
    registry.RegisterMethod<FixSoundWeaponEvent, engine::Object>("PlayWeaponInstance",
                                                                 &FixSoundWeaponEvent::PlayWeaponInstance);
    registry.RegisterMethod<FixSoundWeaponEvent>("StopWeaponInstance",
                                                 &FixSoundWeaponEvent::StopWeaponInstance);
    registry.RegisterMethod<FixSoundWeaponEvent>("PlayShotSound", &FixSoundWeaponEvent::PlayShotSound);
    registry.RegisterMethod<FixSoundWeaponEvent>("ThrowShell", &FixSoundWeaponEvent::ThrowShell);
    registry.RegisterMethod<FixSoundWeaponEvent>("OnMeleeWeaponHit", &FixSoundWeaponEvent::OnMeleeWeaponHit);
    registry.RegisterMethod<FixSoundWeaponEvent>("RealReloadMagazine",
                                                 &FixSoundWeaponEvent::RealReloadMagazine);
    registry.RegisterMethod<FixSoundWeaponEvent>("ScopeIn", &FixSoundWeaponEvent::ScopeIn);
    registry.RegisterMethod<FixSoundWeaponEvent>("ScopeOut", &FixSoundWeaponEvent::ScopeOut);
    // The spelling is the same in the literal and in the method. Correcting only the literal would
    // compile and still change the name that content has to use.
    registry.RegisterMethod<FixSoundWeaponEvent>("ShooCompleted", &FixSoundWeaponEvent::ShooCompleted);
    registry.RegisterMethod<FixSoundWeaponEvent>("RealGrenadeReload",
                                                 &FixSoundWeaponEvent::RealGrenadeReload);
    registry.RegisterMethod<FixSoundWeaponEvent>("ShotgunEnabledShoot",
                                                 &FixSoundWeaponEvent::ShotgunEnabledShoot);
    registry.RegisterMethod<FixSoundWeaponEvent>("ThrowGrenade", &FixSoundWeaponEvent::ThrowGrenade);
    registry.RegisterMethod<FixSoundWeaponEvent>("ThrowKnife", &FixSoundWeaponEvent::ThrowKnife);
    registry.RegisterMethod<FixSoundWeaponEvent>("SetReadyToThrow", &FixSoundWeaponEvent::SetReadyToThrow);
    registry.RegisterMethod<FixSoundWeaponEvent>("SetReadyToDetonate",
                                                 &FixSoundWeaponEvent::SetReadyToDetonate);
    registry.RegisterMethod<FixSoundWeaponEvent>("ExecuteRealThrow", &FixSoundWeaponEvent::ExecuteRealThrow);
    registry.RegisterMethod<FixSoundWeaponEvent>("ReloadBomb", &FixSoundWeaponEvent::ReloadBomb);
    registry.RegisterMethod<FixSoundWeaponEvent>("Detonate", &FixSoundWeaponEvent::Detonate);
    registry.RegisterMethod<FixSoundWeaponEvent>("RocketEnable", &FixSoundWeaponEvent::RocketEnable);
    registry.RegisterMethod<FixSoundWeaponEvent>("CheckRocketLauncherAmmo",
                                                 &FixSoundWeaponEvent::CheckRocketLauncherAmmo);
    registry.RegisterMethod<FixSoundWeaponEvent>("RecallArrow", &FixSoundWeaponEvent::RecallArrow);
    registry.RegisterMethod<FixSoundWeaponEvent>("RealThrowArrow", &FixSoundWeaponEvent::RealThrowArrow);
    registry.RegisterMethod<FixSoundWeaponEvent>("OnAssembleTurret", &FixSoundWeaponEvent::OnAssembleTurret);
    // The one method here that belongs to another class. It is registered on GrenadeAnimator
    // itself, so the name StartThrow goes with that component and not with FixSoundWeaponEvent,
    // which has its own ThrowGrenade and ExecuteRealThrow.
    registry.RegisterMethod<Animations::GrenadeAnimator>("StartThrow",
                                                         &Animations::GrenadeAnimator::StartThrow);
}

} // namespace

// Registers everything in one pass and has no guard against running twice. Because the state
// behaviours go to a global registry, calling it again with a fresh TypeRegistry would still
// register those behaviours a second time.
void RegisterWeaponsTypes(engine::TypeRegistry& registry)
{
    // WeaponSettings derives from ScriptableAsset and is content rather than a part of a scene
    // object, hence RegisterAsset; the types after it are registered as components.
    registry.RegisterAsset<WeaponSettings>("WeaponSettings");
    // These names are class names, not WeaponType names, and the two sets differ: the enum has
    // FragmentationGrenade, for which no component of that name exists here, and Glock has none
    // either. The link from a weapon type to its class is kept in WeaponFactory::WEAPON_TYPES, so
    // a new weapon needs its entry there as well as a line here.
    registry.RegisterComponent<Beretta>("Beretta");
    registry.RegisterComponent<Shotgun>("Shotgun");
    registry.RegisterComponent<Minigun>("Minigun");
    registry.RegisterComponent<Ak47>("Ak47");
    registry.RegisterComponent<Aa12>("Aa12");
    registry.RegisterComponent<M4>("M4");
    registry.RegisterComponent<Uzi>("Uzi");
    registry.RegisterComponent<M60>("M60");
    registry.RegisterComponent<Vector>("Vector");
    registry.RegisterComponent<M4Grenade>("M4Grenade");
    registry.RegisterComponent<Knife>("Knife");
    registry.RegisterComponent<Katana>("Katana");
    registry.RegisterComponent<Chainsaw>("Chainsaw");
    // CatWeapon has no include of its own name above, and neither do GrenadePractice, Bazooka and
    // RPG. Their declarations arrive through the other weapon headers, so removing an include that
    // looks unrelated can break these lines.
    registry.RegisterComponent<CatWeapon>("CatWeapon");
    registry.RegisterComponent<Grenade>("Grenade");
    registry.RegisterComponent<GrenadePractice>("GrenadePractice");
    registry.RegisterComponent<C4>("C4");
    registry.RegisterComponent<KnifeThrowing>("KnifeThrowing");
    registry.RegisterComponent<SingleFragmentationGrenade>("SingleFragmentationGrenade");
    registry.RegisterComponent<C4Bomb>("C4Bomb");
    registry.RegisterComponent<WeaponMuzzleLight>("WeaponMuzzleLight");
    registry.RegisterComponent<DesertEagle>("DesertEagle");
    registry.RegisterComponent<Magnum357>("Magnum357");
    registry.RegisterComponent<DoubleBarrel>("DoubleBarrel");
    registry.RegisterComponent<AWM>("AWM");
    registry.RegisterComponent<BulletShotParticle>("BulletShotParticle");
    registry.RegisterComponent<BulletShellParticle>("BulletShellParticle");
    registry.RegisterComponent<WeaponPendingShotController>("WeaponPendingShotController");
    registry.RegisterComponent<Animations::BerettaAnimator>("BerettaAnimator");
    // Beretta, Uzi, DesertEagle and Magnum357 each have a second animator for the dual-wield
    // model, while the weapon component itself is registered once. Both variants hang below the
    // same weapon object, each with its own animation driver.
    registry.RegisterComponent<Animations::DoubleBerettaAnimator>("DoubleBerettaAnimator");
    registry.RegisterComponent<Animations::ShotgunAnimator>("ShotgunAnimator");
    registry.RegisterComponent<Animations::MinigunAnimator>("MinigunAnimator");
    registry.RegisterComponent<Animations::Ak47Animator>("Ak47Animator");
    registry.RegisterComponent<Animations::Aa12Animator>("Aa12Animator");
    registry.RegisterComponent<Animations::M4Animator>("M4Animator");
    registry.RegisterComponent<Animations::UziAnimator>("UziAnimator");
    registry.RegisterComponent<Animations::DoubleUziAnimator>("DoubleUziAnimator");
    registry.RegisterComponent<Animations::M60Animator>("M60Animator");
    registry.RegisterComponent<Animations::VectorAnimator>("VectorAnimator");
    registry.RegisterComponent<Animations::DesertEagleAnimator>("DesertEagleAnimator");
    registry.RegisterComponent<Animations::DoubleDesertEagleAnimator>("DoubleDesertEagleAnimator");
    registry.RegisterComponent<Animations::Magnum357Animator>("Magnum357Animator");
    registry.RegisterComponent<Animations::DoubleMagnum357Animator>("DoubleMagnum357Animator");
    registry.RegisterComponent<Animations::DoubleBarrelAnimator>("DoubleBarrelAnimator");
    registry.RegisterComponent<Animations::AWMAnimator>("AWMAnimator");
    registry.RegisterComponent<Animations::KnifeAnimator>("KnifeAnimator");
    registry.RegisterComponent<Animations::KatanaAnimator>("KatanaAnimator");
    registry.RegisterComponent<Animations::ChainsawAnimator>("ChainsawAnimator");
    registry.RegisterComponent<Animations::CatWeaponAnimator>("CatWeaponAnimator");
    registry.RegisterComponent<Animations::GrenadeAnimator>("GrenadeAnimator");
    registry.RegisterComponent<Animations::C4Animator>("C4Animator");
    // Registered as a component in its own right, besides the methods published for it below,
    // because it is added to a model's object while the weapon is being built.
    registry.RegisterComponent<Animations::FixSoundWeaponEvent>("FixSoundWeaponEvent");
    registry.RegisterComponent<Bazooka>("Bazooka");
    registry.RegisterComponent<RPG>("RPG");
    registry.RegisterComponent<Rocket>("Rocket");
    registry.RegisterComponent<Plasma>("Plasma");
    registry.RegisterComponent<PlasmaMissile>("PlasmaMissile");
    registry.RegisterComponent<PlasmaParticleController>("PlasmaParticleController");
    registry.RegisterComponent<Rambow>("Rambow");
    registry.RegisterComponent<ArrowObject>("ArrowObject");
    registry.RegisterComponent<TurretWeapon>("TurretWeapon");
    registry.RegisterComponent<Turret>("Turret");
    registry.RegisterComponent<Animations::BazookaAnimator>("BazookaAnimator");
    // This name ends in Animation where its neighbours end in Animator; the literal follows the
    // class, so a lookup for RPGAnimator would not match it.
    registry.RegisterComponent<Animations::RPGAnimation>("RPGAnimation");
    registry.RegisterComponent<Animations::PlasmaAnimator>("PlasmaAnimator");
    registry.RegisterComponent<Animations::RambowAnimator>("RambowAnimator");
    registry.RegisterComponent<Animations::TurretWeaponAnimator>("TurretWeaponAnimator");
    // Placed after the component list, so FixSoundWeaponEvent and GrenadeAnimator are already
    // registered when their methods are added.
    RegisterRelayEvents(registry);

    // State behaviours belong to states of an animator controller rather than to scene objects,
    // and they have their own registry. It is reached through Global() and not through the
    // parameter, so these registrations are shared by the whole process whichever TypeRegistry was
    // passed in.
    engine::StateMachineBehaviourRegistry& behaviours = engine::StateMachineBehaviourRegistry::Global();
    behaviours.Register<Animations::StateAutoGunShoot>("StateAutoGunShoot");
    behaviours.Register<Animations::StateReloadLoopLimitedTimes>("StateReloadLoopLimitedTimes");
    behaviours.Register<Animations::StateWeaponBack>("StateWeaponBack");
    // From here on the behaviours serve particular weapon families, and their headers are not
    // included by name above; like CatWeapon, they come in through other includes.
    behaviours.Register<Animations::StateMeleeWeaponAttack>("StateMeleeWeaponAttack");
    behaviours.Register<Animations::StateChainsawAttackFinished>("StateChainsawAttackFinished");
    behaviours.Register<Animations::StateKatanaAttack>("StateKatanaAttack");
    behaviours.Register<Animations::StateKnifeAttack>("StateKnifeAttack");
    behaviours.Register<Animations::StateThrowGrenade>("StateThrowGrenade");
    behaviours.Register<Animations::StateThrowGrenadePractice>("StateThrowGrenadePractice");
    behaviours.Register<Animations::StateGrenadeAttack>("StateGrenadeAttack");
    behaviours.Register<Animations::StateDropC4Bomb>("StateDropC4Bomb");
}

} // namespace Vexmoor::Weapons
