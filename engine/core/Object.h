#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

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
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int32_t GetInstanceID() const { return m_instanceId; }

    // Game objects and assets keep a name of their own (NamedObject); a component has its game
    // object's. The base keeps none, so that what the frame's walk over behaviours reads of a component
    // lies within its first 48 bytes, beside its virtual table.
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;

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
    std::shared_ptr<detail::ObjectLife> m_life;
};

// An object with a name of its own.
class NamedObject : public Object
{
public:
    NamedObject() = default;
    explicit NamedObject(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const override { return m_name; }
    void SetName(std::string name) override { m_name = std::move(name); }

private:
    std::string m_name;
};

} // namespace engine
