#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class AnimationSystem;

// The legacy clip player: plays clips by name, writing their curves into script fields each frame
// (frame step 8) while its object is active and it is enabled. With `playAutomatically`, each
// activation plays the default clip from its start; deactivation stops every clip.
class Animation : public Behaviour
{
public:
    // The playback of one clip.
    struct State
    {
        Ref<AnimationClip> clip;
        float time = 0.0f; // seconds
        float speed = 1.0f;
        bool playing = false;

        float length() const { return clip ? clip->length : 0.0f; }
        float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    };

    Animation();
    ~Animation() override;

    // The default clip (also one of the clips).
    AnimationClip* clip() const { return m_clip.get(); }
    void SetClip(AnimationClip* clip);
    bool playAutomatically() const { return m_playAutomatically; }
    void SetPlayAutomatically(bool play) { m_playAutomatically = play; }
    void AddClip(AnimationClip* clip);
    // Null when no clip has that name.
    AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const;
    State* GetState(std::string_view name);

    // Plays the default clip, or the named one, stopping the others. A clip that is playing goes on
    // from where it is (Rewind restarts it). False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Back to time 0, playing or not.
    void Rewind();
    void Rewind(std::string_view name);
    // Stops and rewinds.
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    friend class AnimationSystem;

    struct Target
    {
        Ref<Component> component;
        std::vector<std::string> fieldPath;
        bool resolved = false;
        bool broken = false;
    };
    struct Playback
    {
        State state;
        std::vector<Target> targets; // one per curve binding of the clip
    };

    // Called by the AnimationSystem once per frame.
    void Advance(float deltaTime);
    void SyncStates();
    Playback* Find(std::string_view name);
    const Playback* Find(std::string_view name) const;
    // The playback of the clip with that name among `playbacks` (const or not), or null.
    template <class Playbacks>
    static auto FindIn(Playbacks& playbacks, std::string_view name) -> decltype(playbacks.data());
    void Sample(Playback& playback, float time);
    Component* Resolve(Target& target, const AnimationCurveBinding& binding, const AnimationClip& clip);
    void Register();
    void Unregister();

    Ref<AnimationClip> m_clip;
    std::vector<Ref<AnimationClip>> m_clips;
    bool m_playAutomatically = true;
    std::vector<Playback> m_playbacks;
    AnimationSystem* m_system = nullptr;
};

} // namespace engine
