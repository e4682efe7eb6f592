#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every Ref to it; `object` turns null when the object is destroyed.
struct ObjectLife
{
    Object* object = nullptr;
};
} // namespace detail

// Base of every engine object: game objects, components and assets.
// Instance ids are 32-bit, unique and never reused within a run.
class Object
{
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int32_t GetInstanceID() const { return m_instanceId; }

    virtual const std::string& name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    // False once the object has been destroyed (the engine-aware null test). Answered from the object
    // itself, which is at hand, rather than from its life block, which Refs read.
    bool IsAlive() const { return !m_destroyed; }
    // True between Destroy() and the end of the frame in which the object goes.
    bool IsDestroyPending() const { return m_destroyPending; }

    const std::shared_ptr<detail::ObjectLife>& lifeBlock() const { return m_life; }

    // Engine-aware validity: not null and not destroyed.
    static bool IsValid(const Object* object) { return object != nullptr && object->IsAlive(); }

    // The id the next object will get (for tests of id allocation).
    static std::int32_t PeekNextInstanceID();

protected:
    // Marks the object as gone: every Ref to it compares null from now on.
    void MarkDestroyed();
    void SetDestroyPending(bool pending) { m_destroyPending = pending; }

    friend class World;

private:
    std::int32_t m_instanceId;
    bool m_destroyPending = false;
    bool m_destroyed = false; // as the life block's null object says
    std::string m_name;
    std::shared_ptr<detail::ObjectLife> m_life;
};

} // namespace engine
