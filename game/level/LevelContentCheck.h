#pragma once

#include <string>
#include <vector>

namespace Vexmoor {

class LevelSettings;

// The check of a level's data made when the level starts, so that most content errors are found
// before its first step: every scene entry names a scene with a scene file; the action objects of each
// scene's template have names unique ignoring case; the script has no more WaitLoadScene steps than
// scenes after the first; Talk, ChangeWeapon and ShowFloatinDialogue steps have their talk, weapon and
// lines; ShowFloatinDialogue and CameraLookAt name objects of their scene's template; every enemy kind
// a wave or a boss step brings is listed in the level's scoreboard. Templates are instantiated under an
// inactive holder to read their objects (no hook runs) and destroyed at once.
class LevelContentCheck
{
public:
    LevelContentCheck() = delete;

    // The errors found, in order, each naming the level, the scene or step, and the field.
    static std::vector<std::string> Check(const LevelSettings& level);
};

} // namespace Vexmoor
