/*
 * Maps weapon types to the component classes a weapon is built from, and prepares model objects by
 * wiring cameras and setting layers, materials and shadows. Each table is a function-local static,
 * filled on its first call, unchanged afterwards and handed out by const reference; Find is the
 * lookup that turns an absent type into null. The model steps use none of the tables. They walk
 * the renderers or cameras under an object, and the camera and material choices rest on object
 * names, so renaming a part in a model changes what it receives.
 */
#include "game/weapons/WeaponFactory.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/LayersAndTags.h"
#include "game/player/CameraController.h"
#include "game/weapons/AWM.h"
#include "game/weapons/Aa12.h"
#include "game/weapons/Ak47.h"
#include "game/weapons/Beretta.h"
#include "game/weapons/C4.h"
#include "game/weapons/Chainsaw.h"
#include "game/weapons/DesertEagle.h"
#include "game/weapons/DoubleBarrel.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/Katana.h"
#include "game/weapons/Knife.h"
#include "game/weapons/M4.h"
#include "game/weapons/M60.h"
#include "game/weapons/Magnum357.h"
#include "game/weapons/Minigun.h"
#include "game/weapons/Plasma.h"
#include "game/weapons/Rambow.h"
#include "game/weapons/RocketLauncher.h"
#include "game/weapons/Shotgun.h"
#include "game/weapons/TurretWeapon.h"
#include "game/weapons/Uzi.h"
#include "game/weapons/Vector.h"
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
#include "game/weapons/animations/TurretWeaponAnimator.h"
#include "game/weapons/animations/UziAnimator.h"
#include "game/weapons/animations/VectorAnimator.h"

namespace Vexmoor::Weapons {

namespace {

// A sizing hint for the two large tables, not a limit: reserve only saves rehashing while they
// fill, and a map that needs more room grows by itself.
constexpr std::size_t TABLE_CAPACITY = 24;

// Gives the address of the class descriptor, so that unrelated component classes fit in one map as
// pointers of a single type. The tables keep these addresses until the program ends and do not own
// what they point to.
template <class T> const engine::ComponentType* TypeOf()
{
    return &engine::ComponentTypeOf<T>();
}

} // namespace

// The lambda runs once, on the first call, and C++ guards that initialisation even when several
// threads arrive together. Since emplace keeps the first entry of a key, a second line for the
// same type would be dropped without an error.
const WeaponFactory::ClassTable& WeaponFactory::WEAPON_TYPES()
{
    static const ClassTable table = [] {
        ClassTable made;
        made.reserve(TABLE_CAPACITY);
        made.emplace(WeaponType::Beretta, TypeOf<Beretta>());
        made.emplace(WeaponType::DesertEagle, TypeOf<DesertEagle>());
        made.emplace(WeaponType::Magnum357, TypeOf<Magnum357>());
        made.emplace(WeaponType::Shotgun, TypeOf<Shotgun>());
        made.emplace(WeaponType::Bazooka, TypeOf<Bazooka>());
        made.emplace(WeaponType::Rambow, TypeOf<Rambow>());
        made.emplace(WeaponType::Plasma, TypeOf<Plasma>());
        made.emplace(WeaponType::Turret, TypeOf<TurretWeapon>());
        made.emplace(WeaponType::RPG, TypeOf<RPG>());
        made.emplace(WeaponType::Minigun, TypeOf<Minigun>());
        made.emplace(WeaponType::Ak47, TypeOf<Ak47>());
        made.emplace(WeaponType::Aa12, TypeOf<Aa12>());
        made.emplace(WeaponType::M4, TypeOf<M4>());
        made.emplace(WeaponType::Uzi, TypeOf<Uzi>());
        made.emplace(WeaponType::M60, TypeOf<M60>());
        made.emplace(WeaponType::Vector, TypeOf<Vector>());
        made.emplace(WeaponType::DoubleBarrel, TypeOf<DoubleBarrel>());
        made.emplace(WeaponType::AWM, TypeOf<AWM>());
        made.emplace(WeaponType::Knife, TypeOf<Knife>());
        made.emplace(WeaponType::Katana, TypeOf<Katana>());
        made.emplace(WeaponType::Chainsaw, TypeOf<Chainsaw>());
        made.emplace(WeaponType::CatWeapon, TypeOf<CatWeapon>());
        made.emplace(WeaponType::FragmentationGrenade, TypeOf<Grenade>());
        made.emplace(WeaponType::GrenadePractice, TypeOf<GrenadePractice>());
        made.emplace(WeaponType::C4, TypeOf<C4>());
        return made;
    }();
    return table;
}

// Holds the same keys as WEAPON_TYPES, so a type found in one is found in the other. A new kind
// needs a line in both; with only one of them, Find gives null for the other half.
const WeaponFactory::ClassTable& WeaponFactory::WEAPON_ANIMATORS()
{
    static const ClassTable table = [] {
        ClassTable made;
        made.reserve(TABLE_CAPACITY);
        made.emplace(WeaponType::Beretta, TypeOf<Animations::BerettaAnimator>());
        made.emplace(WeaponType::DesertEagle, TypeOf<Animations::DesertEagleAnimator>());
        made.emplace(WeaponType::Magnum357, TypeOf<Animations::Magnum357Animator>());
        made.emplace(WeaponType::Shotgun, TypeOf<Animations::ShotgunAnimator>());
        made.emplace(WeaponType::Bazooka, TypeOf<Animations::BazookaAnimator>());
        made.emplace(WeaponType::Rambow, TypeOf<Animations::RambowAnimator>());
        made.emplace(WeaponType::Plasma, TypeOf<Animations::PlasmaAnimator>());
        made.emplace(WeaponType::Turret, TypeOf<Animations::TurretWeaponAnimator>());
        made.emplace(WeaponType::RPG, TypeOf<Animations::RPGAnimation>());
        made.emplace(WeaponType::Minigun, TypeOf<Animations::MinigunAnimator>());
        made.emplace(WeaponType::Ak47, TypeOf<Animations::Ak47Animator>());
        made.emplace(WeaponType::Aa12, TypeOf<Animations::Aa12Animator>());
        made.emplace(WeaponType::M4, TypeOf<Animations::M4Animator>());
        made.emplace(WeaponType::Uzi, TypeOf<Animations::UziAnimator>());
        made.emplace(WeaponType::M60, TypeOf<Animations::M60Animator>());
        made.emplace(WeaponType::Vector, TypeOf<Animations::VectorAnimator>());
        made.emplace(WeaponType::DoubleBarrel, TypeOf<Animations::DoubleBarrelAnimator>());
        made.emplace(WeaponType::AWM, TypeOf<Animations::AWMAnimator>());
        made.emplace(WeaponType::Knife, TypeOf<Animations::KnifeAnimator>());
        made.emplace(WeaponType::Katana, TypeOf<Animations::KatanaAnimator>());
        made.emplace(WeaponType::Chainsaw, TypeOf<Animations::ChainsawAnimator>());
        made.emplace(WeaponType::CatWeapon, TypeOf<Animations::CatWeaponAnimator>());
        made.emplace(WeaponType::FragmentationGrenade, TypeOf<Animations::GrenadeAnimator>());
        // Both grenade types share GrenadeAnimator although their weapon classes differ, so a
        // driver class does not identify a single weapon type.
        made.emplace(WeaponType::GrenadePractice, TypeOf<Animations::GrenadeAnimator>());
        made.emplace(WeaponType::C4, TypeOf<Animations::C4Animator>());
        return made;
    }();
    return table;
}

// The list behind IsDoubleWeaponType. It is kept apart from DOUBLE_WEAPON_ANIMATORS but must name
// the same types: one listed only here would pass the test and then find no driver for its double
// form.
const std::vector<WeaponType>& WeaponFactory::DOUBLE_WEAPON_TYPES()
{
    static const std::vector<WeaponType> types = {WeaponType::Beretta, WeaponType::DesertEagle,
                                                  WeaponType::Magnum357, WeaponType::Uzi};
    return types;
}

// Covers the double form alone; the single form of the same type keeps its own entry in
// WEAPON_ANIMATORS. Uzi, for example, gives DoubleUziAnimator here and UziAnimator there.
const WeaponFactory::ClassTable& WeaponFactory::DOUBLE_WEAPON_ANIMATORS()
{
    static const ClassTable table = [] {
        ClassTable made;
        made.emplace(WeaponType::Beretta, TypeOf<Animations::DoubleBerettaAnimator>());
        made.emplace(WeaponType::Uzi, TypeOf<Animations::DoubleUziAnimator>());
        made.emplace(WeaponType::DesertEagle, TypeOf<Animations::DoubleDesertEagleAnimator>());
        made.emplace(WeaponType::Magnum357, TypeOf<Animations::DoubleMagnum357Animator>());
        return made;
    }();
    return table;
}

// A linear search is enough for so short a list. Uzi is found and gives true; Ak47 runs to the end
// and gives false.
bool WeaponFactory::IsDoubleWeaponType(WeaponType type)
{
    const std::vector<WeaponType>& types = DOUBLE_WEAPON_TYPES();
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Uses find because operator[] would insert missing keys and cannot be called on a const map. Ak47
// looked up in DOUBLE_WEAPON_ANIMATORS gives null, while in WEAPON_ANIMATORS it gives the
// descriptor of Ak47Animator.
const engine::ComponentType* WeaponFactory::Find(const ClassTable& table, WeaponType type)
{
    auto found = table.find(type);
    return found != table.end() ? found->second : nullptr;
}

// Makes no check for a controller already on the model, so call it once per model. When no camera
// name matches a word, that setter is not called and the new controller keeps its initial value
// for it.
CameraController* WeaponFactory::AddCameracontroller(engine::GameObject& model)
{
    auto* controller = model.AddComponent<CameraController>();
    for (engine::Camera* camera : model.GetComponentsInChildren<engine::Camera>(true)) {
        const std::string& name = camera->gameObject()->name();
        // Two independent tests rather than an else-if, so a single camera named "weapon_scene"
        // fills both roles.
        if (Utility::StringContain(name, "scene")) controller->SetSceneCamera(camera);
        if (Utility::StringContain(name, "weapon")) controller->SetWeaponCamera(camera);
    }
    return controller;
}

// The layer is set whatever the name, the materials only on a match: a renderer whose name holds
// neither word keeps the material it came with.
void WeaponFactory::SetMainMaterials(engine::GameObject& model, engine::Material* handMaterial,
                                     engine::Material* gunMaterial)
{
    for (engine::Renderer* renderer : model.GetComponentsInChildren<engine::Renderer>(true)) {
        // The name tested is that of the renderer's own object, so a mesh below a parent called
        // "arms" is not matched through the parent.
        engine::GameObject* object = renderer->gameObject();
        object->SetLayer(LayersAndTags::Layers::WEAPON);
        if (Utility::StringContain(object->name(), "arms")) renderer->SetSharedMaterial(handMaterial);
        // Comes after the "arms" test, so a name with both words, such as "weapon_arms", ends with
        // the gun material; swapping the two lines would give it the hand material.
        if (Utility::StringContain(object->name(), "weapon")) renderer->SetSharedMaterial(gunMaterial);
    }
}

// Changes the renderers present at the time of the call. Parts attached later keep their own
// shadow settings, so call it once the object is complete.
void WeaponFactory::SetDisableShadow(engine::GameObject& weapon)
{
    for (engine::Renderer* renderer : weapon.GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetReceiveShadows(false);
        renderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
    }
}

} // namespace Vexmoor::Weapons
