#pragma once

#include <string>
#include <vector>

namespace Vexmoor {

class LevelSettings;

// The check of a level's data made when the level starts, so that a level that cannot play fails
// before it loads anything: the level has a scene; every scene entry names a scene with a scene file;
// the action objects of each scene's template have names unique ignoring case; every step is of a
// known kind; the script has no more WaitLoadScene steps than scenes after the first; Talk,
// ChangeWeapon and ShowFloatinDialogue steps have their talk, weapon and lines; ShowFloatinDialogue and
// CameraLookAt name objects of their scene's template; every enemy kind of a wave has a template of
// its own to pool; every enemy kind a wave or a boss step brings is listed in the level's scoreboard (a
// SpawnBoss step whose object the scene's template does not hold does nothing, and is not checked).
// Templates are instantiated under an inactive holder to read their objects (no hook runs) and
// destroyed at once.
class LevelContentCheck
{
public:
    LevelContentCheck() = delete;

    // The errors found, in order, each naming the level (and its file), the scene or step, and the
    // field.
    static std::vector<std::string> Check(const LevelSettings& level);
};

} // namespace Vexmoor
