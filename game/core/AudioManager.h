#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/Bus.h"
#include "engine/audio/EventInstance.h"
#include "game/core/DontDestroy.h"
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

class FAudioClip;

// The game's way to the audio middleware. Sounds are events addressed by path:
//   "event:/Sounds/" + folder + "/" + type + "/" + sound   ("event:/Sounds/" + folder + "/" + sound
//                                                           when the type is empty)
//   "event:/Sounds/Weapons/" + weapon asset name + "/ShootSingle", "/ShootLoop", ... ("Silenced" appended
//                                                           for a suppressed weapon)
// A one-shot is created, started and released at once: it plays to its end and frees itself. The
// manager holds the few instances that must be stopped or changed later (the automatic-gun loop, the
// chainsaw loop, the last single shot, the player's damage sound, the level ambience, looping UI sounds
// by path) and drives the master volume and the sound-effect bus. Operations pass whatever they hold to
// the middleware, on which an invalid or released instance does nothing. Main thread only.
class AudioManager final : public Singleton<AudioManager>
{
public:
    using RequiredComponents = engine::Requires<DontDestroy>;

    static constexpr std::string_view MASTER_BUS = "Bus:/Volume";
    static constexpr std::string_view SFX_BUS = "Bus:/Volume/Sfx";
    static constexpr std::string_view AUDIO_VOLUME_KEY = "audio-volume";

    AudioManager();

    // Sets the master volume from the saved preference "audio-volume" (default 1).
    void Initialize();
    // The master volume, clamped to 0..1.
    void SetVolume(float volume);
    // Pauses or resumes every sound effect.
    void PauseSfx(bool isPaused);
    // Stops every sound effect at once.
    void StopSfx();

    // One-shot of the path built from the three parts, without a position or at the transform's world
    // position (none when the transform is null).
    void Play(std::string_view folder, std::string_view type, std::string_view sound);
    void Play(std::string_view folder, std::string_view type, std::string_view sound,
              const engine::Transform* transform);
    // One-shot of a full path, at the transform's position when there is one; an empty path does nothing.
    void Play(std::string_view eventName, const engine::Transform* transform);

    // One-shot of the weapon's single shot, kept so that ShootSingleStop can cut it.
    void Shoot(std::string_view type, bool silenced);
    // Fades out the last single shot while it plays.
    void ShootSingleStop();
    // One-shot of the weapon's loop start, at the origin.
    void AutoGunStart(std::string_view type, bool silenced);
    // Continuous fire begins (a fresh loop replaces any held one) or ends (the loop fades out, and the
    // tail plays at the origin when a loop was running).
    void AutoGunLoop(std::string_view type, bool isShooting, bool silenced);
    void AutoGunStop();
    void AutoGunPause(bool isPaused);

    // The chainsaw loop "event:/Sounds/Weapons/" + type + "/Shoot" and its parameter "Loop".
    void LoopWeaponStart(std::string_view type);
    void LoopWeaponChange(int parameter);
    void LoopWeaponStop();
    void LoopWeaponPause(bool isPaused);

    // A weapon animation sound ("event:/Sounds/" + folder + "/" + type + "/" + sound, all three parts)
    // that plays to its end unless StopWeaponInstance cuts it.
    void PlayWeaponInstance(std::string_view folder, std::string_view type, std::string_view sound);
    void StopWeaponInstance();

    // Looping sounds held by path. A second set of a held path is refused with a log line.
    void GenericLoopSoundSet(std::string_view soundPath);
    void GenericLoopSoundStop(std::string_view soundPath);
    void StopAllGenericLoopSounds();

    // The player was hit (with or without shield), or the damage sound is cut.
    void PlayDamage(bool triggered, bool shield);

    // Starts the level ambience "event:/Sounds/Ambient/Level Ambience/" + ambience; a held ambience,
    // in whatever state, is stopped and released first.
    void SetAmbience(std::string_view ambience);
    // Sets "State" of the ambience.
    void SetAmbienceParameter(int parameter);
    void StopAmbience();

    // A zombie's voice, held by the caller in `instance`: the voice held there stops at once, then
    // the clip's event starts in its place, released (it frees itself at its end; until then
    // ZombieVoiceStop can cut it). A null clip only stops the held voice.
    void ZombieVoicePlay(engine::EventInstance& instance, const FAudioClip* clip);
    // Stops the held voice at once (nothing when it has ended or none was started).
    void ZombieVoiceStop(engine::EventInstance& instance);

private:
    struct PathHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    engine::Bus& CachedBus(engine::Bus& bus, std::string_view path);
    // Builds a path into the scratch buffer, which the call then passes on.
    std::string_view SoundPath(std::string_view folder, std::string_view type, std::string_view sound);
    std::string_view WeaponPath(std::string_view type, std::string_view suffix, bool silenced);

    engine::EventInstance m_test;
    engine::EventInstance m_singleShot;
    engine::EventInstance m_loopShoot;
    engine::EventInstance m_eILoopWeapon;
    engine::EventInstance m_eIInstance;
    engine::EventInstance m_eIdamage;
    engine::EventInstance m_soundAmbience;
    bool m_shooting = false;
    engine::PlaybackState m_eventStateChecker = engine::PlaybackState::Stopped;
    std::unordered_map<std::string, engine::EventInstance, PathHash, std::equal_to<>> m_soundInstances;

    engine::Bus m_masterBus;
    engine::Bus m_sfxBus;
    std::string m_path;
};

} // namespace Vexmoor
