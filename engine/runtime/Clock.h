#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// A monotonic clock in seconds. The frame loop reads it once per frame.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual double Now() = 0;
};

class SteadyClock final : public IClock
{
public:
    double Now() override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// A clock that moves only when told (tests, deterministic headless runs).
class ManualClock final : public IClock
{
public:
    double Now() override { return m_now; }
    void Advance(double seconds) { m_now += seconds; }
    void Set(double now) { m_now = now; }

private:
    double m_now = 0.0;
};

// The calendar: local and universal time in ticks of 100 ns since 0001-01-01.
class ICalendar
{
public:
    virtual ~ICalendar() = default;
    virtual std::int64_t NowTicks() = 0;
    virtual std::int64_t UtcNowTicks() = 0;
};

class SystemCalendar final : public ICalendar
{
public:
    std::int64_t NowTicks() override;
    std::int64_t UtcNowTicks() override;
};

// A calendar that tests set and move by hand; local time equals universal time plus an offset.
class ManualCalendar final : public ICalendar
{
public:
    explicit ManualCalendar(std::int64_t ticks = 0, std::int64_t localOffsetTicks = 0)
        : m_ticks(ticks), m_offset(localOffsetTicks)
    {
    }
    std::int64_t NowTicks() override { return m_ticks + m_offset; }
    std::int64_t UtcNowTicks() override { return m_ticks; }
    void SetUtcTicks(std::int64_t ticks) { m_ticks = ticks; }
    void AdvanceTicks(std::int64_t ticks) { m_ticks += ticks; }

private:
    std::int64_t m_ticks;
    std::int64_t m_offset;
};

// Ticks per second and the ticks of 1970-01-01.
inline constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
inline constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

} // namespace engine
