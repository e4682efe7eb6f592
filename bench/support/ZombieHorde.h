#pragma once

#include <functional>
#include <memory>

namespace Vexmoor {
class Zombie;
class ZombieSettings;
} // namespace Vexmoor

namespace vexbench {

// A fight for the crowd benchmarks: copies of the sample zombie on the sample crowd yard (60 x 60 m, 16
// pillars), on five rows along its south and north sides (a larger horde on the same rows, denser),
// each with its eleven bone hit volumes, parked ragdoll, animator, motor, enemy navigation and
// avoidance element, chasing the player at the yard's centre and biting him, while the player shoots:
// every `framesPerShot` frames a ray from his eyes into the next zombie's chest with the pistol's ray
// packet (its damage `shotDamage`: a hit reaction and its blood), and the shot's noise, which every
// zombie hears. Frames are 1/30 s; the horde has run its warm-up frames when it is made.
class ZombieHorde
{
public:
    static constexpr float FRAME = 1.0f / 30.0f;

    struct Options
    {
        int count = 100;
        int framesPerShot = 6;
        float shotDamage = 0.5f;
        int warmUpFrames = 300;
        // Called once the yard has loaded, before the zombies come: what else the fight holds.
        std::function<void()> prepare;
        // Called after each shot, with the zombie shot.
        std::function<void(Vexmoor::Zombie&)> afterShot;
    };

    explicit ZombieHorde(Options options);
    ~ZombieHorde();
    ZombieHorde(const ZombieHorde&) = delete;
    ZombieHorde& operator=(const ZombieHorde&) = delete;

    // One frame, with its shot when one is due.
    void Step();

    // Zombies in their attack now; bites the player took so far.
    int Attacking() const;
    int Bites() const;
    const Vexmoor::ZombieSettings& Settings() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vexbench
