/*
 * Hands the type registry the audio and localisation classes in one pass: components first, then
 * assets, then four member functions bound by name. Each quoted name repeats its C++ identifier
 * exactly, unusual spellings included, and the two are kept in step by hand.
 */
#include "game/core/AudioTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/ActionAudioController.h"
#include "game/core/AtlasFont.h"
#include "game/core/AudioEmiter3D.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioUI.h"
#include "game/core/FAudioClip.h"
#include "game/core/LanguageAsset.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"
#include "game/core/MusicManager.h"
#include "game/core/SoundAmbienceChanger.h"
#include "game/core/SoundAmbienceSelector.h"
#include "game/core/SoundTrigger.h"

namespace Vexmoor {

void RegisterAudioTypes(engine::TypeRegistry& registry)
{
    // Renaming a class in C++ does not touch its string: the registered name changes only when the
    // literal is edited.
    registry.RegisterComponent<AudioManager>("AudioManager");
    registry.RegisterComponent<MusicManager>("MusicManager");
    registry.RegisterComponent<AudioUI>("AudioUI");
    registry.RegisterComponent<AudioEmiter3D>("AudioEmiter3D");
    registry.RegisterComponent<ActionAudioController>("ActionAudioController");
    registry.RegisterComponent<SoundAmbienceSelector>("SoundAmbienceSelector");
    registry.RegisterComponent<SoundAmbienceChanger>("SoundAmbienceChanger");
    registry.RegisterComponent<SoundTrigger>("SoundTrigger");
    registry.RegisterComponent<LanguageManager>("LanguageManager");

    registry.RegisterAsset<FAudioClip>("FAudioClip");
    registry.RegisterAsset<LanguageKey>("LanguageKey");
    registry.RegisterAsset<LanguageAsset>("LanguageAsset");
    registry.RegisterAsset<AtlasFont>("AtlasFont");

    // The member pointer is checked by the compiler, so renaming a method breaks the build here,
    // while the quoted name beside it would silently keep the old spelling.
    registry.RegisterMethod<ActionAudioController>("Play", &ActionAudioController::Play);
    registry.RegisterMethod<SoundTrigger>("SoundStart", &SoundTrigger::SoundStart);
    registry.RegisterMethod<SoundTrigger>("UpdateSoundPosition", &SoundTrigger::UpdateSoundPosition);
    registry.RegisterMethod<SoundTrigger>("SoundFinish", &SoundTrigger::SoundFinish);
}

} // namespace Vexmoor
