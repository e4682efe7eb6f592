#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorTypes.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/FieldTree.h"

namespace engine {

// The compiled, immutable form of an AnimatorController that animators run: flat tables with
// indices instead of names. Shared by every animator bound to the controller.
class AnimatorGraph
{
public:
    struct Condition
    {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition
    {
        int destination = -1; // state index
        int firstCondition = 0;
        int conditionCount = 0;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        bool fixedDuration = true;
        float offset = 0.0f;
        bool canTransitionToSelf = true;
    };
    struct Event
    {
        float time = 0.0f;
        std::string functionName;
        Ref<Object> object;
        // Prepared once; the object pointer is refreshed from `object` before each call.
        mutable MethodArgument argument;
    };
    struct State
    {
        std::string fullPath;
        std::int32_t fullPathHash = 0;
        std::int32_t shortNameHash = 0;
        std::int32_t tagHash = 0;
        int layer = 0;
        float speed = 1.0f;
        int speedParameter = -1;
        float length = 1.0f;
        bool loop = false;
        Vector3 rootMotionVelocity;
        int firstEvent = 0;
        int eventCount = 0;
        int firstTransition = 0;
        int transitionCount = 0;
        int firstBehaviour = 0;
        int behaviourCount = 0;
    };
    struct Layer
    {
        std::string name;
        float defaultWeight = 1.0f;
        bool ikPass = false;
        int defaultState = -1;
        int firstState = 0;
        int stateCount = 0;
        int firstAnyTransition = 0;
        int anyTransitionCount = 0;
    };
    struct Behaviour
    {
        std::string type;
        std::shared_ptr<const StateMachineBehaviour> prototype;
        FieldNode fields; // the prototype's authored fields, applied to each animator's copy
    };

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<std::pair<std::int32_t, int>> parametersByHash; // sorted by hash
    std::vector<Layer> layers;
    std::vector<State> states; // layer by layer
    std::vector<Transition> transitions;
    std::vector<Condition> conditions;
    std::vector<Event> events;
    std::vector<Behaviour> behaviours;

    // Index of the parameter with that name hash, or -1.
    int FindParameter(std::int32_t hash) const;
    // Index of the state of the layer whose full path or short name has that hash, or -1.
    int FindState(int layer, std::int32_t hash) const;
};

} // namespace engine
