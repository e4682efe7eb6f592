#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// How a listener authored in content is called.
enum class PersistentListenerMode
{
    EventDefined, // with the event's own argument (none for an event without one)
    Void,         // without an argument
    Object,       // with objectArgument
    Int,          // with intArgument
    Float,        // with floatArgument
    String,       // with stringArgument
    Bool,         // with boolArgument
};

template <> struct EnumNames<PersistentListenerMode>
{
    static constexpr EnumEntry entries[] = {{"EventDefined", 0}, {"Void", 1},   {"Object", 2}, {"Int", 3},
                                            {"Float", 4},        {"String", 5}, {"Bool", 6}};
};

// One listener authored in content: a target (an object or component of the same file, or an
// asset) and the name of a method registered for its class in the TypeRegistry.
struct PersistentCall
{
    Ref<Object> target;
    std::string method;
    PersistentListenerMode mode = PersistentListenerMode::EventDefined;
    Ref<Object> objectArgument;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
    bool boolArgument = false;

    void VisitFields(FieldVisitor& visitor);
};

// What a PersistentEvent shares whatever its arguments: the authored listeners.
//   "onDie": {"listeners": [{"target": {"ref": 7}, "method": "SetActive", "mode": "Bool", "boolArgument":
//   false}]}
// Loading checks that each target has the named method (a ContentException otherwise).
class PersistentEventBase
{
public:
    std::size_t GetPersistentEventCount() const { return m_calls.size(); }
    Object* GetPersistentTarget(std::size_t index) const { return m_calls.at(index).target.get(); }
    const std::string& GetPersistentMethodName(std::size_t index) const { return m_calls.at(index).method; }
    const std::vector<PersistentCall>& persistentCalls() const { return m_calls; }

    void VisitFields(FieldVisitor& visitor);

protected:
    // Calls the authored listeners in order. A listener whose target is gone is skipped; one whose
    // method cannot take the call is logged as an error.
    void InvokePersistent(const MethodArgument& eventArgument) const;

private:
    std::vector<PersistentCall> m_calls;
};

namespace detail {
// The int a method taking an int receives for a float argument: truncated towards zero, clamped to the
// range of int, 0 for NaN.
std::int64_t IntegerOf(double value);

inline MethodArgument ToMethodArgument()
{
    return {};
}
inline MethodArgument ToMethodArgument(bool value)
{
    MethodArgument argument;
    argument.kind = MethodArgument::Kind::Int;
    argument.intValue = value ? 1 : 0;
    argument.floatValue = value ? 1.0 : 0.0;
    return argument;
}
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) MethodArgument ToMethodArgument(T value)
{
    MethodArgument argument;
    argument.kind = std::is_integral_v<T> ? MethodArgument::Kind::Int : MethodArgument::Kind::Float;
    if constexpr (std::is_integral_v<T>)
        argument.intValue = static_cast<std::int64_t>(value);
    else
        argument.intValue = IntegerOf(value);
    argument.floatValue = static_cast<double>(value);
    return argument;
}
inline MethodArgument ToMethodArgument(const std::string& value)
{
    MethodArgument argument;
    argument.kind = MethodArgument::Kind::String;
    argument.stringValue = value;
    return argument;
}
inline MethodArgument ToMethodArgument(const Vector2& value)
{
    MethodArgument argument;
    argument.kind = MethodArgument::Kind::Vector;
    argument.vectorValue = Vector4(value.x, value.y, 0.0f, 0.0f);
    return argument;
}
inline MethodArgument ToMethodArgument(const Vector3& value)
{
    MethodArgument argument;
    argument.kind = MethodArgument::Kind::Vector;
    argument.vectorValue = Vector4(value.x, value.y, value.z, 0.0f);
    return argument;
}
template <class T>
requires std::is_base_of_v<Object, T> MethodArgument ToMethodArgument(T* value)
{
    MethodArgument argument;
    argument.kind = MethodArgument::Kind::Object;
    argument.objectValue = value;
    return argument;
}
// The arguments of an event of several, for a method that takes them all; `values` outlives the call.
template <class... Values> MethodArgument ArgumentsOf(const std::tuple<Values...>& values)
{
    MethodArgument argument;
    argument.kind = MethodArgument::Kind::Arguments;
    argument.arguments = &values;
    argument.argumentsType = &typeid(std::tuple<Values...>);
    return argument;
}
} // namespace detail

// A scene-bound event: listeners authored in content (called first, in order) plus listeners added
// by code (called after them, as an Event). RemoveAllListeners removes only the code-added ones.
// Args: none or one argument (bool, a number, a string, a vector or an engine object pointer), which an
// EventDefined listener receives converted as its method's parameter needs; or several (values of any
// copyable types), which an EventDefined listener receives all at once, so its method takes exactly
// those parameters (one that does not is logged as an error, as any call a method cannot take). The
// other modes pass their own value whatever the event's arguments.
template <class... Args> class PersistentEvent : public PersistentEventBase
{
public:
    using Handler = std::function<void(Args...)>;

    EventToken AddListener(Handler handler) { return m_code.Add(std::move(handler)); }
    template <class C, class R> void AddListener(C* object, R (C::*method)(Args...))
    {
        m_code.Add(object, method);
    }
    void RemoveListener(EventToken token) { m_code.Remove(token); }
    template <class C, class R> void RemoveListener(C* object, R (C::*method)(Args...))
    {
        m_code.Remove(object, method);
    }
    // Removes the listeners added by code; the authored ones stay.
    void RemoveAllListeners() { m_code.Clear(); }
    std::size_t codeListenerCount() const { return m_code.Count(); }

    void Invoke(Args... args) const
    {
        if (GetPersistentEventCount() > 0) {
            if constexpr (sizeof...(Args) <= 1) {
                InvokePersistent(detail::ToMethodArgument(args...));
            } else {
                const std::tuple<std::decay_t<Args>...> values(args...);
                InvokePersistent(detail::ArgumentsOf(values));
            }
        }
        m_code.Invoke(args...);
    }

private:
    Event<Args...> m_code;
};

} // namespace engine
