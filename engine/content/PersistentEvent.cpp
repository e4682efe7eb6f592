/*
 * Loads and calls the listeners that content attaches to an event. VisitFields fills the list and,
 * when the visitor is a JsonReader, checks each entry against the TypeRegistry. InvokePersistent
 * later walks the list in order, packs the value chosen by each listener's mode into a
 * MethodArgument and has the registry call the method by name. A call that cannot be made is
 * logged, and the walk goes on to the next listener.
 */
#include "engine/content/PersistentEvent.h"

#include <cmath>
#include <limits>

#include "engine/content/detail/JsonArchive.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {

std::int64_t detail::IntegerOf(double value)
{
    // Converting a float outside the range of the integer type is undefined: clamp first.
    if (std::isnan(value)) return 0;
    // Both limits of a 32-bit int are exact as doubles, so the comparisons lose nothing: 3e9 gives
    // 2147483647, while -2.7 passes both tests and is cut to -2.
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<std::int64_t>(value);
}

void PersistentCall::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "target", target);
    Field(visitor, "method", method);
    // Every argument field is described whatever the mode is; the mode picks one of them only when
    // the event is invoked.
    Field(visitor, "mode", mode);
    Field(visitor, "objectArgument", objectArgument);
    Field(visitor, "intArgument", intArgument);
    Field(visitor, "floatArgument", floatArgument);
    Field(visitor, "stringArgument", stringArgument);
    Field(visitor, "boolArgument", boolArgument);
}

void PersistentEventBase::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "listeners", m_calls);
    // The checks below apply to reading from JSON; with another kind of visitor the work ends
    // here.
    auto* reader = dynamic_cast<JsonReader*>(&visitor);
    if (reader == nullptr) return;
    const TypeRegistry& registry = TypeRegistry::Global();
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        const PersistentCall& call = m_calls[i];
        // The index counts from zero, so the third listener is reported as "listener 2: ".
        std::string listener = "listener " + std::to_string(i) + ": ";
        if (call.method.empty()) reader->Fail(listener + "no method named");
        Object* target = call.target.get();
        // The dereference of target in the next check relies on this Fail not returning.
        if (target == nullptr) reader->Fail(listener + "no target for the method '" + call.method + "'");
        if (!registry.HasMethod(*target, call.method))
            reader->Fail(listener + "'" + call.method + "' is not a method of " +
                         ShortTypeName(typeid(*target)) + " '" + target->name() + "'");
    }
}

void PersistentEventBase::InvokePersistent(const MethodArgument& eventArgument) const
{
    const TypeRegistry& registry = TypeRegistry::Global();
    // By index: a listener may reload the list's owner (the size is checked again each time).
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        const PersistentCall& call = m_calls[i];
        Object* target = call.target.get();
        // A target can be gone by now even though loading required one.
        if (target == nullptr) continue;
        MethodArgument argument;
        switch (call.mode) {
        case PersistentListenerMode::EventDefined:
            argument = eventArgument;
            break;
        // The argument keeps its default state, as it does for an event without arguments.
        case PersistentListenerMode::Void:
            break;
        case PersistentListenerMode::Object:
            argument.kind = MethodArgument::Kind::Object;
            argument.objectValue = call.objectArgument.get();
            break;
        case PersistentListenerMode::Int:
            argument.kind = MethodArgument::Kind::Int;
            argument.intValue = call.intArgument;
            // Both number fields are filled, so the value can be read as an int or as a float.
            argument.floatValue = call.intArgument;
            break;
        case PersistentListenerMode::Float:
            argument.kind = MethodArgument::Kind::Float;
            argument.floatValue = call.floatArgument;
            // A floatArgument of 2.9 travels with an intValue of 2.
            argument.intValue = detail::IntegerOf(call.floatArgument);
            break;
        case PersistentListenerMode::String:
            argument.kind = MethodArgument::Kind::String;
            argument.stringValue = call.stringArgument;
            break;
        case PersistentListenerMode::Bool:
            // A bool has no kind of its own here: it travels as the Int 1 or 0, the same form
            // ToMethodArgument gives a bool event argument.
            argument.kind = MethodArgument::Kind::Int;
            argument.intValue = call.boolArgument ? 1 : 0;
            argument.floatValue = argument.intValue;
            break;
        }
        if (registry.Invoke(*target, call.method, argument)) continue;
        const std::string owner = ShortTypeName(typeid(*target)) + " '" + target->name() + "'";
        // Invoke returns false for more than one cause, so HasMethod is asked afterwards to pick
        // the message.
        if (registry.HasMethod(*target, call.method))
            Debug::LogError("PersistentEvent: '" + call.method + "' of " + owner +
                            " cannot take the arguments of the call");
        else
            Debug::LogError("PersistentEvent: '" + call.method + "' is not a method of " + owner);
    }
}

} // namespace engine
