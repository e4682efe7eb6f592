/*
 * Builds event paths and plays them in two ways: sounds released as soon as they start, and held
 * instances that last until a stop call releases them. Some handles of released sounds are kept as
 * well, only so that the sound can be cut short. All built paths share the buffer m_path:
 * SoundPath and WeaponPath return views of it that the next build overwrites, so a view has to be
 * used before another path is made.
 */
#include "game/core/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioRuntime.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferencesSystem.h"
#include "game/core/FAudioClip.h"

namespace Vexmoor {

namespace {
constexpr std::string_view SOUNDS = "event:/Sounds/";
constexpr std::string_view WEAPONS = "event:/Sounds/Weapons/";
constexpr std::string_view AMBIENCE = "event:/Sounds/Ambient/Level Ambience/";
constexpr std::string_view DAMAGE_IMPACT = "event:/Sounds/Player/Damage Impact";
constexpr std::string_view DAMAGE_PLAYER = "event:/Sounds/Player/Damage Player";
constexpr std::string_view SILENCED = "Silenced";
constexpr std::string_view LOOP_PARAMETER = "Loop";
constexpr std::string_view STATE_PARAMETER = "State";
// Starting room only: a longer path still works and merely makes the buffer grow.
constexpr std::size_t PATH_CAPACITY = 160;

engine::AudioSystem& System()
{
    return engine::Audio::system();
}

void StopAndRelease(engine::EventInstance& instance, engine::StopMode mode)
{
    instance.Stop(mode);
    instance.Release();
}

// Created, placed when a position is given, started and released.
engine::EventInstance StartReleased(std::string_view path, const engine::Transform* transform)
{
    engine::EventInstance instance = System().CreateInstance(path);
    if (transform != nullptr) instance.Set3DAttributes(engine::Attributes3D(transform->position()));
    instance.Start();
    instance.Release();
    return instance;
}
} // namespace

AudioManager::AudioManager()
{
    m_path.reserve(PATH_CAPACITY);
}

void AudioManager::Initialize()
{
    float volume = engine::Preferences::GetFloat(AUDIO_VOLUME_KEY, 1.0f);
    // Tested here although SetVolume tests too: SetVolume would only keep the current volume,
    // while a start needs a definite one.
    if (std::isnan(volume)) {
        engine::Debug::LogWarning(
            "The saved preference \"audio-volume\" is not a number; the master volume is 1");
        volume = 1.0f;
    }
    SetVolume(volume);
}

void AudioManager::SetVolume(float volume)
{
    // Every ordered comparison with NaN is false, so std::clamp would pass it through to the bus.
    if (std::isnan(volume)) {
        engine::Debug::LogWarning(
            "AudioManager.SetVolume: the volume is not a number; the master volume is unchanged");
        return;
    }
    // A volume of 1.4 becomes 1 and -0.2 becomes 0.
    CachedBus(m_masterBus, MASTER_BUS).SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

void AudioManager::PauseSfx(bool isPaused)
{
    CachedBus(m_sfxBus, SFX_BUS).SetPaused(isPaused);
}

void AudioManager::StopSfx()
{
    CachedBus(m_sfxBus, SFX_BUS).StopAllEvents(engine::StopMode::Immediate);
}

void AudioManager::Play(std::string_view folder, std::string_view type, std::string_view sound)
{
    System().PlayOneShot(SoundPath(folder, type, sound));
}

void AudioManager::Play(std::string_view folder, std::string_view type, std::string_view sound,
                        const engine::Transform* transform)
{
    if (transform == nullptr)
        System().PlayOneShot(SoundPath(folder, type, sound));
    else
        System().PlayOneShot(SoundPath(folder, type, sound), transform->position());
}

void AudioManager::Play(std::string_view eventName, const engine::Transform* transform)
{
    if (eventName.empty()) return;
    m_test = StartReleased(eventName, transform);
}

void AudioManager::Shoot(std::string_view type, bool silenced)
{
    m_singleShot = StartReleased(WeaponPath(type, "/ShootSingle", silenced), nullptr);
}

void AudioManager::ShootSingleStop()
{
    m_eventStateChecker = m_singleShot.playbackState();
    // A shot that has ended or is already fading is left alone.
    if (m_eventStateChecker == engine::PlaybackState::Playing)
        m_singleShot.Stop(engine::StopMode::AllowFadeOut);
}

void AudioManager::AutoGunStart(std::string_view type, bool silenced)
{
    System().PlayOneShot(WeaponPath(type, "/ShootStart", silenced), engine::Vector3::zero());
}

void AudioManager::AutoGunLoop(std::string_view type, bool isShooting, bool silenced)
{
    if (isShooting) {
        // The held loop has to go before its handle is overwritten, or nothing could stop it any
        // more.
        if (m_loopShoot.isValid()) StopAndRelease(m_loopShoot, engine::StopMode::Immediate);
        m_loopShoot = System().CreateInstance(WeaponPath(type, "/ShootLoop", silenced));
        m_loopShoot.Start();
        m_shooting = true;
        return;
    }
    StopAndRelease(m_loopShoot, engine::StopMode::AllowFadeOut);
    // The flag records that a loop was started, so repeated calls with isShooting false play the
    // tail once.
    if (m_shooting) {
        m_shooting = false;
        System().PlayOneShot(WeaponPath(type, "/ShootTail", silenced), engine::Vector3::zero());
    }
}

void AudioManager::AutoGunStop()
{
    // Unlike the end of fire in AutoGunLoop, this plays no tail and leaves m_shooting as it is.
    StopAndRelease(m_loopShoot, engine::StopMode::AllowFadeOut);
}

void AudioManager::AutoGunPause(bool isPaused)
{
    m_loopShoot.SetPaused(isPaused);
}

void AudioManager::LoopWeaponStart(std::string_view type)
{
    m_eILoopWeapon = System().CreateInstance(WeaponPath(type, "/Shoot", false));
    m_eILoopWeapon.Start();
}

void AudioManager::LoopWeaponChange(int parameter)
{
    // The change reaches the loop last started by LoopWeaponStart, so that call has to come first.
    m_eILoopWeapon.SetParameter(LOOP_PARAMETER, static_cast<float>(parameter));
}

void AudioManager::LoopWeaponStop()
{
    StopAndRelease(m_eILoopWeapon, engine::StopMode::Immediate);
}

void AudioManager::LoopWeaponPause(bool isPaused)
{
    m_eILoopWeapon.SetPaused(isPaused);
}

void AudioManager::PlayWeaponInstance(std::string_view folder, std::string_view type, std::string_view sound)
{
    // The type must not be empty here: SoundPath drops an empty type together with its slash,
    // while this would leave "//" in the path.
    m_path.assign(SOUNDS).append(folder).append("/").append(type).append("/").append(sound);
    m_eIInstance = StartReleased(m_path, nullptr);
}

void AudioManager::StopWeaponInstance()
{
    if (m_eIInstance.isValid()) StopAndRelease(m_eIInstance, engine::StopMode::Immediate);
}

void AudioManager::GenericLoopSoundSet(std::string_view soundPath)
{
    // The transparent hash lets the map be searched with the view itself, without building a
    // temporary string.
    if (m_soundInstances.find(soundPath) != m_soundInstances.end()) {
        m_path.assign("The sound instance ").append(soundPath).append(" is already instanced");
        engine::Debug::Log(m_path);
        return;
    }
    engine::EventInstance instance = System().CreateInstance(soundPath);
    instance.Start();
    // The key is an owned copy, so the entry does not depend on the caller's text. The instance is
    // not released here, because it stays held until one of the stop calls.
    m_soundInstances.emplace(std::string(soundPath), instance);
}

void AudioManager::GenericLoopSoundStop(std::string_view soundPath)
{
    auto found = m_soundInstances.find(soundPath);
    if (found == m_soundInstances.end()) return;
    // Stopped before the erase, which destroys the stored handle.
    StopAndRelease(found->second, engine::StopMode::AllowFadeOut);
    m_soundInstances.erase(found);
}

void AudioManager::StopAllGenericLoopSounds()
{
    for (auto& [path, instance] : m_soundInstances)
        StopAndRelease(instance, engine::StopMode::AllowFadeOut);
    m_soundInstances.clear();
}

void AudioManager::PlayDamage(bool triggered, bool shield)
{
    // Cuts only the impact held in m_eIdamage. The impact of a shielded hit and the player's own
    // damage sound are one-shots without a handle and play out.
    if (!triggered) {
        m_eIdamage.Stop(engine::StopMode::Immediate);
        return;
    }
    // A shielded hit plays the impact alone, without the player's damage sound.
    if (shield) {
        System().PlayOneShot(DAMAGE_IMPACT, engine::Vector3::zero());
        return;
    }
    // Created by hand because PlayOneShot is used without getting a handle back, and a later call
    // with triggered false needs one.
    m_eIdamage = System().CreateInstance(DAMAGE_IMPACT);
    m_eIdamage.Set3DAttributes(engine::Attributes3D(engine::Vector3::zero()));
    m_eIdamage.Start();
    m_eIdamage.Release();
    System().PlayOneShot(DAMAGE_PLAYER, engine::Vector3::zero());
}

void AudioManager::SetAmbience(std::string_view ambience)
{
    // Whatever state the held ambience is in (a fresh one is still starting), it goes: otherwise its
    // handle would be overwritten while it plays on, out of reach.
    if (m_soundAmbience.isValid()) StopAndRelease(m_soundAmbience, engine::StopMode::Immediate);
    m_path.assign(AMBIENCE).append(ambience);
    m_soundAmbience = System().CreateInstance(m_path);
    m_soundAmbience.Start();
}

void AudioManager::SetAmbienceParameter(int parameter)
{
    // Acts on the ambience held now. SetAmbience starts a fresh instance, so a state set before it
    // does not carry over.
    m_soundAmbience.SetParameter(STATE_PARAMETER, static_cast<float>(parameter));
}

void AudioManager::StopAmbience()
{
    StopAndRelease(m_soundAmbience, engine::StopMode::Immediate);
}

void AudioManager::ZombieVoicePlay(engine::EventInstance& instance, const FAudioClip* clip)
{
    // Comes before the null test, so that a null clip silences the held voice too.
    ZombieVoiceStop(instance);
    if (clip == nullptr) return;
    instance = StartReleased(SoundPath(clip->folder, clip->type, clip->sound), nullptr);
}

void AudioManager::ZombieVoiceStop(engine::EventInstance& instance)
{
    if (instance.isValid()) StopAndRelease(instance, engine::StopMode::Immediate);
}

engine::Bus& AudioManager::CachedBus(engine::Bus& bus, std::string_view path)
{
    // Looked up on first use, and again if the cached handle has become invalid.
    if (!bus.isValid()) bus = System().GetBus(path);
    return bus;
}

std::string_view AudioManager::SoundPath(std::string_view folder, std::string_view type,
                                         std::string_view sound)
{
    m_path.assign(SOUNDS).append(folder).append("/");
    // Folder "Items" and sound "Open" give "event:/Sounds/Items/Open" with an empty type, and
    // "event:/Sounds/Items/Box/Open" with type "Box".
    if (!type.empty()) m_path.append(type).append("/");
    m_path.append(sound);
    return m_path;
}

std::string_view AudioManager::WeaponPath(std::string_view type, std::string_view suffix, bool silenced)
{
    // The suffix brings its own slash: type "Pistol" with "/ShootSingle" gives
    // "event:/Sounds/Weapons/Pistol/ShootSingle", and "ShootSingleSilenced" at the end when
    // silenced.
    m_path.assign(WEAPONS).append(type).append(suffix);
    if (silenced) m_path.append(SILENCED);
    return m_path;
}

} // namespace Vexmoor
