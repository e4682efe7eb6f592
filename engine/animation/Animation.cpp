/*
 * Plays animation clips on an object by writing curve values into the fields of components on it
 * and its descendants, through the same VisitFields pass that loads them. The clip references are
 * the source, and SyncStates derives from them one list of playbacks, holding time, speed and
 * cached targets, which the other methods search by clip name. While active, the component is
 * registered with AnimationSystem. Advance moves the playing states on and applies the wrap mode,
 * then Sample evaluates the curves, Resolve finds their components and FieldWriter stores the
 * values.
 */
#include "engine/animation/Animation.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Writes one value into the field at `path` (record names, then the field) of whatever it visits,
// leaving every other field as it is.
class FieldWriter final : public FieldVisitor
{
public:
    // The path is kept by reference, so it must outlive the writer; Sample passes the target's
    // cached fieldPath.
    FieldWriter(const std::vector<std::string>& path, CurveValueType type, const Vector3& value)
        : m_path(path), m_type(type), m_value(value)
    {
    }
    bool written() const { return m_written; }

    // Reporting a load makes VisitFields take values in, and also runs whatever a component does
    // after loading, such as SyncStates in Animation.
    bool IsLoading() const override { return true; }
    void Visit(std::string_view name, bool&) override { Skip(name); }
    void Visit(std::string_view name, std::int32_t&) override { Skip(name); }
    void Visit(std::string_view name, std::int64_t&) override { Skip(name); }
    void Visit(std::string_view name, std::uint32_t&) override { Skip(name); }
    void Visit(std::string_view name, float& value) override
    {
        if (IsTarget(name) && m_type == CurveValueType::Float) {
            value = m_value.x;
            m_written = true;
        }
    }
    void Visit(std::string_view name, double& value) override
    {
        if (IsTarget(name) && m_type == CurveValueType::Float) {
            value = m_value.x;
            m_written = true;
        }
    }
    void Visit(std::string_view name, std::string&) override { Skip(name); }
    void Visit(std::string_view name, Vector2& value) override
    {
        // A Vector3 curve may drive a Vector2 field too; its z value is dropped.
        if (IsTarget(name) && m_type == CurveValueType::Vector3) {
            value = Vector2(m_value.x, m_value.y);
            m_written = true;
        }
    }
    void Visit(std::string_view name, Vector3& value) override
    {
        if (IsTarget(name) && m_type == CurveValueType::Vector3) {
            value = m_value;
            m_written = true;
        }
    }
    void Visit(std::string_view name, Vector4&) override { Skip(name); }
    void Visit(std::string_view name, Quaternion&) override { Skip(name); }
    void Visit(std::string_view name, Color&) override { Skip(name); }
    void Visit(std::string_view name, Rect&) override { Skip(name); }
    void VisitEnum(std::string_view name, std::int64_t&, const EnumInfo&) override { Skip(name); }
    void VisitRef(std::string_view name, RefSlot&) override { Skip(name); }
    bool BeginRecord(std::string_view name) override
    {
        // Enters a record only if its name is the next path part and a field name still follows.
        // For the path {"a", "b"}, record "a" at depth 0 passes (1 < 2) and depth becomes 1, where
        // IsTarget accepts field "b" (2 == 2).
        if (m_depth + 1 < m_path.size() && name == m_path[m_depth]) {
            ++m_depth;
            return true;
        }
        return false;
    }
    // Balances the increment of a BeginRecord that returned true; a refused record did not change
    // the depth.
    void EndRecord() override { --m_depth; }
    // Curve paths have no way to name an array element, so arrays are not entered.
    std::optional<std::size_t> BeginArray(std::string_view, std::size_t) override { return std::nullopt; }
    void EndArray() override {}

private:
    bool IsTarget(std::string_view name) const
    {
        // The first match wins: once a value is written, later fields of the same name are left
        // alone.
        return !m_written && m_depth + 1 == m_path.size() && name == m_path[m_depth];
    }
    void Skip(std::string_view) {}

    const std::vector<std::string>& m_path;
    CurveValueType m_type;
    Vector3 m_value;
    std::size_t m_depth = 0;
    bool m_written = false;
};

// Splits at the dots: "a.b.c" gives {"a", "b", "c"}. A name without a dot gives one part and an
// empty string one empty part, so the result is never empty.
std::vector<std::string> SplitPath(const std::string& field)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = field.find('.', start);
        parts.push_back(field.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

} // namespace

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::SetClip(AnimationClip* clip)
{
    m_clip = clip;
    SyncStates();
}

void Animation::AddClip(AnimationClip* clip)
{
    if (clip == nullptr) return;
    for (const Ref<AnimationClip>& existing : m_clips)
        if (existing.get() == clip) return;
    m_clips.emplace_back(clip);
    SyncStates();
}

// Rebuilds the playbacks from m_clip and m_clips, leaving out nulls and duplicates: m_clip A with
// m_clips {B, A, null} gives A, B. A clip that stays keeps its time, playing flag and resolved
// targets; one no longer referenced loses them. The vector is replaced on every call, so pointers
// from Find or GetState do not survive it.
void Animation::SyncStates()
{
    std::vector<AnimationClip*> clips;
    auto add = [&](AnimationClip* clip) {
        if (clip != nullptr && std::find(clips.begin(), clips.end(), clip) == clips.end())
            clips.push_back(clip);
    };
    // The default clip goes first, so a search by name meets it before another clip of the same
    // name.
    add(m_clip.get());
    for (const Ref<AnimationClip>& clip : m_clips)
        add(clip.get());
    std::vector<Playback> playbacks;
    playbacks.reserve(clips.size());
    for (AnimationClip* clip : clips) {
        auto kept = std::find_if(m_playbacks.begin(), m_playbacks.end(),
                                 [clip](const Playback& p) { return p.state.clip.get() == clip; });
        if (kept != m_playbacks.end()) {
            // Moving out is sound because the clips in the new list are distinct, so no old
            // playback is taken twice.
            playbacks.push_back(std::move(*kept));
        } else {
            Playback playback;
            playback.state.clip = clip;
            playbacks.push_back(std::move(playback));
        }
    }
    m_playbacks = std::move(playbacks);
}

template <class Playbacks>
auto Animation::FindIn(Playbacks& playbacks, std::string_view name) -> decltype(playbacks.data())
{
    for (auto& playback : playbacks)
        if (playback.state.clip && playback.state.clip->name() == name) return &playback;
    return nullptr;
}

Animation::Playback* Animation::Find(std::string_view name)
{
    return FindIn(m_playbacks, name);
}

const Animation::Playback* Animation::Find(std::string_view name) const
{
    return FindIn(m_playbacks, name);
}

AnimationClip* Animation::GetClip(std::string_view name) const
{
    const Playback* playback = Find(name);
    return playback != nullptr ? playback->state.clip.get() : nullptr;
}

int Animation::GetClipCount() const
{
    int count = 0;
    for (const Playback& playback : m_playbacks)
        if (playback.state.clip) ++count;
    return count;
}

// The pointer leads into m_playbacks and is valid until the next SyncStates, which SetClip,
// loading, activation and adding a new clip all run.
Animation::State* Animation::GetState(std::string_view name)
{
    Playback* playback = Find(name);
    return playback != nullptr ? &playback->state : nullptr;
}

bool Animation::Play()
{
    return m_clip ? Play(m_clip->name()) : false;
}

// Starts one clip and stops and rewinds the others. A clip already playing carries on from its
// present time, and one that was stopped starts from whatever time its state holds. Returns false,
// changing nothing, when no clip has the name.
bool Animation::Play(std::string_view name)
{
    Playback* playback = Find(name);
    if (playback == nullptr) return false;
    for (Playback& other : m_playbacks)
        if (&other != playback && other.state.playing) {
            other.state.playing = false;
            other.state.time = 0.0f;
        }
    if (!playback->state.playing) {
        playback->state.playing = true;
        // A fresh start gives failed bindings another try, since the missing object or component
        // may exist by now.
        for (Target& target : playback->targets)
            target.broken = false;
    }
    return true;
}

void Animation::Rewind()
{
    for (Playback& playback : m_playbacks)
        playback.state.time = 0.0f;
}

void Animation::Rewind(std::string_view name)
{
    if (Playback* playback = Find(name)) playback->state.time = 0.0f;
}

// Resets the states but samples nothing, so the animated fields keep the values last written.
void Animation::Stop()
{
    for (Playback& playback : m_playbacks) {
        playback.state.playing = false;
        playback.state.time = 0.0f;
    }
}

void Animation::Stop(std::string_view name)
{
    if (Playback* playback = Find(name)) {
        playback->state.playing = false;
        playback->state.time = 0.0f;
    }
}

bool Animation::isPlaying() const
{
    for (const Playback& playback : m_playbacks)
        if (playback.state.playing && playback.state.clip) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const
{
    const Playback* playback = Find(name);
    return playback != nullptr && playback->state.playing;
}

void Animation::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "clip", m_clip);
    Field(visitor, "clips", m_clips);
    Field(visitor, "playAutomatically", m_playAutomatically);
    // Loading may have replaced the clip references, so the playbacks must be derived again.
    if (visitor.IsLoading()) SyncStates();
}

void Animation::OnActivate()
{
    Behaviour::OnActivate();
    SyncStates();
    Register();
    if (m_playAutomatically && m_clip) {
        // Play leaves the time alone, so the rewind is what makes each activation start at the
        // beginning.
        Rewind(m_clip->name());
        Play();
    }
}

void Animation::OnDeactivate()
{
    Stop();
    Unregister();
    Behaviour::OnDeactivate();
}

void Animation::OnDestroyed()
{
    // Harmless after OnDeactivate, because Unregister does nothing once m_system is null.
    Unregister();
    Behaviour::OnDestroyed();
}

// Without a current runtime m_system stays null, and a later activation tries again.
void Animation::Register()
{
    if (m_system != nullptr) return;
    if (Runtime* runtime = Runtime::TryCurrent()) {
        m_system = &runtime->Get<AnimationSystem>();
        m_system->Register(*this);
    }
}

void Animation::Unregister()
{
    if (m_system == nullptr) return;
    m_system->Unregister(*this);
    m_system = nullptr;
}

// Steps every playing state, in list order. More than one can play if set through GetState, and
// then the later clip overwrites fields they share.
void Animation::Advance(float deltaTime)
{
    for (std::size_t i = 0; i < m_playbacks.size(); ++i) {
        State& state = m_playbacks[i].state;
        if (!state.playing || !state.clip) continue;
        const AnimationClip& clip = *state.clip;
        state.time += deltaTime * state.speed;
        float length = clip.length;
        float sampleTime = state.time;
        bool finished = false;
        if (state.time >= length) {
            switch (clip.wrapMode) {
            // The last pose is still sampled before the clip stops: with length 1, a step from 0.9
            // to 1.1 samples at 1, then time returns to 0.
            case ClipWrapMode::Once:
                sampleTime = length;
                finished = true;
                break;
            case ClipWrapMode::Loop:
                // Keeps the overshoot: length 2 and time 2.5 continue at 0.5. A zero length is
                // handled apart, as fmod by zero gives NaN.
                state.time = length > 0.0f ? std::fmod(state.time, length) : 0.0f;
                sampleTime = state.time;
                break;
            // The state stays playing and its time keeps growing, so the end pose is written again
            // every step.
            case ClipWrapMode::ClampForever:
                sampleTime = length;
                break;
            }
        }
        Sample(m_playbacks[i], sampleTime);
        // Writing fields runs component code, which may destroy this component or shorten the
        // list, so both are checked and the playback is reached by index again.
        if (!IsAlive() || i >= m_playbacks.size()) return;
        if (finished) {
            m_playbacks[i].state.playing = false;
            m_playbacks[i].state.time = 0.0f;
        }
    }
}

// Finds the component a binding drives and caches it with its split field path. A cached reference
// that has become empty is searched for again. A failure marks the target broken, so it warns once
// and is skipped until Play starts the clip anew.
Component* Animation::Resolve(Target& target, const AnimationCurveBinding& binding, const AnimationClip& clip)
{
    if (target.broken) return nullptr;
    if (target.resolved && target.component) return target.component.get();
    target.resolved = true;
    auto fail = [&](const std::string& problem) -> Component* {
        target.broken = true;
        Debug::LogWarning("Animation on '" + gameObject()->name() + "': clip '" + clip.name() +
                          "': " + problem);
        return nullptr;
    };
    // An empty path means this object itself; other paths are looked up from its transform.
    Transform* at = binding.path.empty() ? transform() : transform()->Find(binding.path);
    if (at == nullptr) return fail("no object at path \"" + binding.path + "\"");
    const ComponentType* type = TypeRegistry::Global().FindComponent(binding.component);
    // Takes the first component of the type; a type the registry does not know is matched by its
    // name instead.
    for (const std::unique_ptr<Component>& component : at->gameObject()->components())
        if (type != nullptr ? &component->componentType() == type
                            : component->componentType().name == binding.component) {
            target.component = component.get();
            break;
        }
    if (!target.component)
        return fail("no component " + binding.component + " on '" + at->gameObject()->name() + "'");
    target.fieldPath = SplitPath(binding.field);
    return target.component.get();
}

void Animation::Sample(Playback& playback, float time)
{
    const AnimationClip& clip = *playback.state.clip;
    // Targets match curves by index, so a changed curve count discards all cached targets and
    // broken marks.
    if (playback.targets.size() != clip.curves.size()) playback.targets.assign(clip.curves.size(), Target{});
    for (std::size_t b = 0; b < clip.curves.size(); ++b) {
        const AnimationCurveBinding& binding = clip.curves[b];
        Target& target = playback.targets[b];
        Component* component = Resolve(target, binding, clip);
        if (component == nullptr) continue;
        // A float curve uses x alone; y and z are evaluated just for Vector3 bindings.
        Vector3 value(binding.curve.Evaluate(time), 0.0f, 0.0f);
        if (binding.type == CurveValueType::Vector3) {
            value.y = binding.curveY.Evaluate(time);
            value.z = binding.curveZ.Evaluate(time);
        }
        FieldWriter writer(target.fieldPath, binding.type, value);
        component->VisitFields(writer);
        // The component exists but no field matched both path and type, for example a Vector3
        // curve aimed at a float. Marking it broken keeps the warning from repeating every frame.
        if (!writer.written()) {
            target.broken = true;
            Debug::LogWarning("Animation on '" + gameObject()->name() + "': clip '" + clip.name() +
                              "': " + binding.component + " has no " +
                              (binding.type == CurveValueType::Float ? "float" : "Vector3") + " field \"" +
                              binding.field + "\"");
        }
    }
}

} // namespace engine
