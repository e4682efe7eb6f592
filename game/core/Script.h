#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/core/IScript.h"

namespace Vexmoor {

// Abstract base of the game's components: the engine calls its hooks, and it answers the
// `IScript` view by forwarding to the engine component it is.
class Script : public engine::Behaviour, public virtual IScript
{
public:
    ~Script() override;

    engine::Transform* transform() const override { return engine::Component::transform(); }
    engine::GameObject* gameObject() const override { return engine::Component::gameObject(); }
    engine::RectTransform* rectTransform() const override { return engine::Component::rectTransform(); }
    bool enabled() const override { return engine::Component::enabled(); }
    void SetEnabled(bool enabled) override { engine::Behaviour::SetEnabled(enabled); }
    bool isActiveAndEnabled() const override { return engine::Component::isActiveAndEnabled(); }
    const std::string& tag() const override { return engine::Component::tag(); }
    void SetTag(std::string tag) override { engine::Component::SetTag(std::move(tag)); }
    const std::string& name() const override { return engine::Component::name(); }
    void SetName(std::string name) override { engine::Component::SetName(std::move(name)); }
    bool CompareTag(std::string_view tag) const override { return engine::Component::CompareTag(tag); }
    std::int32_t GetInstanceID() const override { return engine::Object::GetInstanceID(); }
    bool Equals(const engine::Ref<IScript>& other) const override;
    engine::Component& component() const override;

    // Engine-aware equality of two views: both null or destroyed are equal, exactly one is not,
    // otherwise equal instance ids.
    static bool Equals(const engine::Ref<IScript>& a, const engine::Ref<IScript>& b);

    // True in a development build.
    static bool IsDebugBuild();
    static bool IsReleaseBuild() { return !IsDebugBuild(); }
    // The hardware probe: true on a device too weak for the full detail settings. Asks the device
    // every time.
    static bool IsLowerHardwareDevice();
    // Asks the engine to quit the application.
    static void ApplicationQuit();

    // The typed look-ups are the engine's (engine::ComponentLookup), which also answer the `IScript`
    // view's; these declarations pick them over the view's forwarding ones.
    using engine::Component::GetComponent;
    using engine::Component::GetComponentInChildren;
    using engine::Component::GetComponentInParent;
    using engine::Component::GetComponents;
    using engine::Component::GetComponentsInChildren;
    using engine::Component::GetComponentsInParent;

protected:
    Script();
};

} // namespace Vexmoor
