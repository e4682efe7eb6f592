#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class FieldVisitor;
} // namespace engine

namespace Vexmoor {

// A 32-bit counter of the saved records held masked in memory: the sum of the value and a large
// random offset, together with that offset, so that the plain number does not sit next to the
// record's other fields. It behaves like an int (arithmetic wraps at 32 bits; no division, no
// decrement). Saved as {"value": n}; the plain number exists only while a record is being written,
// and every load draws a fresh offset. Main thread only (one shared generator).
class SafeInt32
{
public:
    static constexpr std::int64_t MaxValue = 9223362036854775807LL;
    static constexpr std::int64_t MinValue = -9223362036854775807LL - 1LL;
    static constexpr std::int64_t MAX_SEED = 10000000000000LL;
    static constexpr std::int64_t MIN_SEED = 1000000000000LL;

    SafeInt32() : SafeInt32(0) {}
    // Implicit, so that the records use it like an int.
    SafeInt32(int newValue) { Set(newValue); }

    // Stores the value under a new offset.
    void Set(int newValue);

    int Value() const;
    explicit operator int() const { return Value(); }

    // The decoded value as text, as an int formats: plain, or with a format specification in the
    // project's string-format syntax (what follows the colon in "{:05}", "{:+}", "{:x}").
    // Throws fmt::format_error for a specification that does not apply to an int.
    std::string ToString() const { return std::to_string(Value()); }
    std::string ToString(std::string_view format) const;
    int GetHashCode() const { return Value(); }
    bool Equals(const SafeInt32& other) const { return Value() == other.Value(); }
    bool Equals(int other) const { return Value() == other; }

    // The offset in use; in [MIN_SEED, MAX_SEED).
    std::int64_t seed() const { return m_seed; }

    friend SafeInt32 operator+(const SafeInt32& a, const SafeInt32& b) { return Wrap(Bits(a) + Bits(b)); }
    friend SafeInt32 operator-(const SafeInt32& a, const SafeInt32& b) { return Wrap(Bits(a) - Bits(b)); }
    friend SafeInt32 operator*(const SafeInt32& a, const SafeInt32& b) { return Wrap(Bits(a) * Bits(b)); }
    SafeInt32& operator+=(const SafeInt32& other) { return *this = *this + other; }
    SafeInt32& operator-=(const SafeInt32& other) { return *this = *this - other; }
    SafeInt32& operator*=(const SafeInt32& other) { return *this = *this * other; }
    SafeInt32& operator++()
    {
        *this = *this + SafeInt32(1);
        return *this;
    }
    SafeInt32 operator++(int)
    {
        const SafeInt32 before = *this;
        ++*this;
        return before;
    }

    friend bool operator==(const SafeInt32& a, const SafeInt32& b) { return a.Value() == b.Value(); }
    friend auto operator<=>(const SafeInt32& a, const SafeInt32& b) { return a.Value() <=> b.Value(); }

    // The saved form, for records, content and copies alike: {"value": n}. Writing takes the decoded
    // value; reading sets the value read under a fresh offset (a missing key keeps the value, under a
    // fresh offset too).
    void VisitFields(engine::FieldVisitor& visitor);

private:
    static std::uint32_t Bits(const SafeInt32& value) { return static_cast<std::uint32_t>(value.Value()); }
    static SafeInt32 Wrap(std::uint32_t bits) { return SafeInt32(static_cast<int>(bits)); }

    std::int64_t m_safeValue = 0;
    std::int64_t m_seed = 0;
};

} // namespace Vexmoor

template <> struct std::hash<Vexmoor::SafeInt32>
{
    std::size_t operator()(const Vexmoor::SafeInt32& value) const noexcept
    {
        return std::hash<int>{}(value.Value());
    }
};
