#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Names and values of an enumeration, for fields stored by name.
struct EnumEntry
{
    std::string_view name;
    std::int64_t value;
};

struct EnumInfo
{
    std::string_view typeName;
    std::span<const EnumEntry> entries; // empty: stored by number only
    bool flags = false;                 // bit flags: several names joined
    // The range of the underlying type (as far as 64 signed bits reach): the numbers a field can hold.
    std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
    std::int64_t maximum = std::numeric_limits<std::int64_t>::max();
};

// The text a value of the enumeration is stored as: its entry's name, or for flags the names of the set
// bits joined by '|'; nullopt when no names make it (it is then stored as its number).
std::optional<std::string> EnumValueName(std::int64_t value, const EnumInfo& info);

// Specialise for an enumeration to give its names:
//   template <> struct EnumNames<MyEnum> { static constexpr EnumEntry entries[] = {{"A", 0}, ...};
//                                          static constexpr bool flags = false; };
template <class E> struct EnumNames;

// A Ref field seen through its erased form: the visitor reads and writes the object it names.
class RefSlot
{
public:
    virtual ~RefSlot() = default;
    virtual Object* Get() const = 0;
    // False when the object is not of the slot's type (the slot is then left unchanged).
    virtual bool Set(Object* object) = 0;
    virtual const std::type_info& type() const = 0;
};

// One description of a class's authored fields serves load, save, clone and reference remapping.
// A class describes its fields in `void VisitFields(FieldVisitor& visitor)` by calling
// `engine::Field(visitor, "name", m_field)` for each of them, in order.
class FieldVisitor
{
public:
    virtual ~FieldVisitor() = default;

    // True when values flow into the object (load, clone target), false when they are read from it.
    virtual bool IsLoading() const = 0;

    virtual void Visit(std::string_view name, bool& value) = 0;
    virtual void Visit(std::string_view name, std::int32_t& value) = 0;
    virtual void Visit(std::string_view name, std::int64_t& value) = 0;
    virtual void Visit(std::string_view name, std::uint32_t& value) = 0;
    virtual void Visit(std::string_view name, float& value) = 0;
    virtual void Visit(std::string_view name, double& value) = 0;
    virtual void Visit(std::string_view name, std::string& value) = 0;
    virtual void Visit(std::string_view name, Vector2& value) = 0;
    virtual void Visit(std::string_view name, Vector3& value) = 0;
    virtual void Visit(std::string_view name, Vector4& value) = 0;
    virtual void Visit(std::string_view name, Quaternion& value) = 0;
    virtual void Visit(std::string_view name, Color& value) = 0;
    virtual void Visit(std::string_view name, Rect& value) = 0;
    virtual void VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info) = 0;
    virtual void VisitRef(std::string_view name, RefSlot& slot) = 0;

    // An integer field of another width (8 and 16 bits, unsigned 64 bits, the char types), widened to
    // 64 bits; [minimum, maximum] is the range of its type. A visitor that only moves values between
    // fields of the same type can leave it to the 64-bit visit (the default).
    virtual void VisitInteger(std::string_view name, std::int64_t& value, std::int64_t minimum,
                              std::int64_t maximum)
    {
        (void)minimum;
        (void)maximum;
        Visit(name, value);
    }
    // Loading: what was read for `field` (a field of the record being visited, or a path below it;
    // empty: the array or record being visited) does not fit the object: more elements than a
    // fixed-size array holds, a curve key at a time that is no finite number. A content reader throws
    // its content error; by default the object keeps what fits, as it did before.
    virtual void Invalid(std::string_view field, std::string_view problem)
    {
        (void)field;
        (void)problem;
    }

    // A nested record. False: the record is absent (loading) and must be skipped, without EndRecord.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    // An array. Returns the element count to use (the caller resizes to it), or nothing when the
    // array is absent (loading) and must be skipped, without EndArray. Elements are visited with empty names.
    virtual std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) = 0;
    virtual void EndArray() = 0;
};

namespace detail {
template <class T> class TypedRefSlot final : public RefSlot
{
public:
    explicit TypedRefSlot(Ref<T>& ref) : m_ref(ref) {}
    Object* Get() const override { return m_ref.object(); }
    bool Set(Object* object) override
    {
        if (object == nullptr) {
            m_ref = nullptr;
            return true;
        }
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) return false;
        m_ref = typed;
        return true;
    }
    const std::type_info& type() const override { return typeid(T); }

private:
    Ref<T>& m_ref;
};

template <class T>
concept HasVisitFields = requires(T& value, FieldVisitor& visitor)
{
    value.VisitFields(visitor);
};

template <class E>
concept HasEnumNames = requires
{
    EnumNames<E>::entries;
};

// The range of an integer type, as far as 64 signed bits reach.
template <class T> constexpr std::int64_t MinimumOf()
{
    return static_cast<std::int64_t>(std::numeric_limits<T>::min());
}
template <class T> constexpr std::int64_t MaximumOf()
{
    if constexpr (std::numeric_limits<T>::digits > 63)
        return std::numeric_limits<std::int64_t>::max();
    else
        return static_cast<std::int64_t>(std::numeric_limits<T>::max());
}

template <class E> EnumInfo EnumInfoOf()
{
    using Underlying = std::underlying_type_t<E>;
    EnumInfo info{typeid(E).name(), {}, false};
    if constexpr (HasEnumNames<E>) {
        info.entries = std::span<const EnumEntry>(EnumNames<E>::entries);
        if constexpr (requires { EnumNames<E>::flags; }) info.flags = EnumNames<E>::flags;
    }
    info.minimum = MinimumOf<Underlying>();
    info.maximum = MaximumOf<Underlying>();
    return info;
}
} // namespace detail

// The name of an enumerator, or empty when it has none.
template <class E> std::string_view EnumName(E value)
{
    for (const EnumEntry& entry : detail::EnumInfoOf<E>().entries)
        if (entry.value == static_cast<std::int64_t>(value)) return entry.name;
    return {};
}

template <class T> void Field(FieldVisitor& visitor, std::string_view name, T& value);

void Field(FieldVisitor& visitor, std::string_view name, AnimationCurve& curve);

template <class T> void Field(FieldVisitor& visitor, std::string_view name, std::vector<T>& values)
{
    std::optional<std::size_t> count = visitor.BeginArray(name, values.size());
    if (!count) return;
    values.resize(*count);
    for (T& element : values)
        Field(visitor, {}, element);
    visitor.EndArray();
}

template <class T, std::size_t N>
void Field(FieldVisitor& visitor, std::string_view name, std::array<T, N>& values)
{
    std::optional<std::size_t> count = visitor.BeginArray(name, N);
    if (!count) return;
    if (*count > N)
        visitor.Invalid({},
                        "expected at most " + std::to_string(N) + " values, found " + std::to_string(*count));
    std::vector<T> temporary;
    if (*count != N) {
        // Loading a different length: keep what fits, defaults for the rest.
        temporary.assign(values.begin(), values.end());
        temporary.resize(*count);
        for (T& element : temporary)
            Field(visitor, {}, element);
        for (std::size_t i = 0; i < N && i < temporary.size(); ++i)
            values[i] = temporary[i];
    } else {
        for (T& element : values)
            Field(visitor, {}, element);
    }
    visitor.EndArray();
}

template <class T> void Field(FieldVisitor& visitor, std::string_view name, Ref<T>& ref)
{
    detail::TypedRefSlot<T> slot(ref);
    visitor.VisitRef(name, slot);
}

template <class T> void Field(FieldVisitor& visitor, std::string_view name, T& value)
{
    if constexpr (std::is_enum_v<T>) {
        std::int64_t number = static_cast<std::int64_t>(value);
        visitor.VisitEnum(name, number, detail::EnumInfoOf<T>());
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                         std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint32_t> ||
                         std::is_same_v<T, float> || std::is_same_v<T, double> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                         std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                         std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> ||
                         std::is_same_v<T, Rect>) {
        visitor.Visit(name, value);
    } else if constexpr (std::is_integral_v<T>) {
        std::int64_t number = static_cast<std::int64_t>(value);
        visitor.VisitInteger(name, number, detail::MinimumOf<T>(), detail::MaximumOf<T>());
        value = static_cast<T>(number);
    } else if constexpr (detail::HasVisitFields<T>) {
        if (visitor.BeginRecord(name)) {
            value.VisitFields(visitor);
            visitor.EndRecord();
        }
    } else {
        static_assert(sizeof(T) == 0, "engine::Field: this type has no field description");
    }
}

} // namespace engine
