// A save and a load of a fully grown saved game (every weapon with every attachment, skin and ammunition
// kind and kills of ten enemy kinds, 66 levels of three difficulties with ten scores each, the
// achievements and gadgets; about 436 KB of JSON, 581 KB stored): the document, PBKDF2 (1,000
// iterations), AES-256-CBC, Base64 and the crash-safe write with its backup, and the way back into the
// game data. Goal: at most 5 ms each.
//
// Every benchmark reports per operation: wall_ms (what the player waits), cpu_ms (the process's CPU
// time, the kernel's work for the flushes included) and allocs (heap allocations).
//
// The parts that have an earlier form still in reach are timed against it in the same loop, one after
// the other, so that the shared machine's noise hits both alike: "before" is that earlier form,
// x_before the ratio of the two wall times.
// - BM_Document*: the text streamed from the field description and read into a flat document, against
//   the library's document built and written, or parsed and walked by the content reader (the earlier
//   read also went through the record checks: its true cost was a little higher).
// - BM_DiskWrite: the crash-safe write whose backup is the previous copy renamed, against two flushed
//   writes (backup, then main copy); "unflushed" writes the same bytes with no flush at all: the
//   difference is what flushing to disk costs on this machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "engine/content/detail/JsonArchive.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonRecord.h"
#include "engine/testing/Harness.h"
#include "game/data/GameData.h"
#include "game/services/local/LocalSaveGames.h"
#include "game/services/local/SecurityController.h"
#include "game/services/local/SecuritySettings.h"
#include "game/weapons/AttachmentIDUtility.h"

namespace {

using Vexmoor::Data::GameData;
using Vexmoor::Data::GameDifficulty;
using Vexmoor::Data::InternalGameData;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

constexpr const char* SLOT = "vx-auto-save-slot-01";
constexpr int LEVELS = 66;
constexpr int SCORES = 10;
constexpr int ENEMY_KINDS = 10;
constexpr int ITERATIONS = Vexmoor::Services::Local::SecurityController::ITERATIONS;
constexpr std::size_t KEY_AND_IV = Vexmoor::Services::Local::SecurityController::KEY_SIZE +
                                   Vexmoor::Services::Local::SecurityController::IV_SIZE;
constexpr int INDENT = 4;

void GrowGame(GameData& game)
{
    for (const engine::EnumEntry& entry : engine::EnumNames<WeaponType>::entries) {
        const auto type = static_cast<WeaponType>(entry.value);
        auto& weapon = game.GetWeapon(type);
        weapon.Unlock();
        for (const engine::EnumEntry& bullet : engine::EnumNames<BulletType>::entries) {
            weapon.UnlockBullet(static_cast<BulletType>(bullet.value));
            weapon.AddBullets(static_cast<BulletType>(bullet.value), 120, 300);
        }
        for (const engine::EnumEntry& attachment : engine::EnumNames<AttachmentId>::entries) {
            const auto id = static_cast<AttachmentId>(attachment.value);
            if (!Vexmoor::Weapons::AttachmentIDUtility::IsWeaponAttachment(type, id)) continue;
            weapon.UnlockAttachment(id);
            weapon.EnableAttachment(id, {});
        }
        weapon.UnlockSkin(Vexmoor::Data::SkinID::M4_01);
        weapon.UnlockSkin(Vexmoor::Data::SkinID::M4_02);
        for (int shot = 0; shot < 50; ++shot)
            weapon.AddShot(shot % 3 == 0);
        for (int kind = 0; kind < ENEMY_KINDS; ++kind)
            for (int kill = 0; kill <= kind; ++kill)
                weapon.AddKill("Zombie-Kind-" + std::to_string(kind));
    }
    const GameDifficulty difficulties[] = {GameDifficulty::Normal, GameDifficulty::Hard,
                                           GameDifficulty::Extreme};
    for (int i = 0; i < LEVELS; ++i) {
        auto& level = game.GetLevel("Level-" + std::to_string(i));
        level.Unlock(difficulties);
        for (GameDifficulty difficulty : difficulties)
            for (int score = 0; score < SCORES; ++score)
                level.Complete(difficulty, 1000 + score * 37, std::chrono::seconds(60 + score));
    }
    for (const char* id :
         {"CgkI_first_blood", "CgkI_survivor", "CgkI_sniper", "CgkI_collector", "CgkI_veteran"})
        game.GetAchievement(id).Delivered();
    game.GetProp(Vexmoor::Data::PropType::Radar).Unlock();
    game.GetProp(Vexmoor::Data::PropType::Turret).Unlock();
    game.EnableProp(Vexmoor::Data::PropType::Radar);
    game.Player().EarnCoins(123456, GameData::DEFAULT_MAX_MONEY);
}

// The content writer with enumerations as numbers: how saved records were written before.
class EnumsAsNumbers final : public engine::FieldVisitor
{
public:
    explicit EnumsAsNumbers(engine::JsonWriter& writer) : m_writer(writer) {}

    bool IsLoading() const override { return false; }
    void Visit(std::string_view name, bool& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, std::int32_t& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, std::int64_t& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, std::uint32_t& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, float& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, double& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, std::string& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, engine::Vector2& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, engine::Vector3& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, engine::Vector4& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, engine::Quaternion& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, engine::Color& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, engine::Rect& value) override { m_writer.Visit(name, value); }
    void VisitEnum(std::string_view name, std::int64_t& value, const engine::EnumInfo&) override
    {
        m_writer.Visit(name, value);
    }
    void VisitRef(std::string_view name, engine::RefSlot& slot) override { m_writer.VisitRef(name, slot); }
    bool BeginRecord(std::string_view name) override { return m_writer.BeginRecord(name); }
    void EndRecord() override { m_writer.EndRecord(); }
    std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override
    {
        return m_writer.BeginArray(name, size);
    }
    void EndArray() override { m_writer.EndArray(); }

private:
    engine::JsonWriter& m_writer;
};

std::string WriteThroughDocument(InternalGameData& data)
{
    engine::JsonWriter writer({}, nullptr);
    EnumsAsNumbers visitor(writer);
    data.VisitFields(visitor);
    return writer.result().dump(INDENT, ' ', false, engine::Json::error_handler_t::strict);
}

InternalGameData ReadThroughDocument(const std::string& text)
{
    const engine::Json document = engine::Json::parse(text);
    InternalGameData data;
    engine::JsonReader reader({}, document, nullptr);
    reader.SetTolerant(true);
    data.VisitFields(reader);
    return data;
}

struct Fixture
{
    engine::testing::Harness harness;
    Vexmoor::Services::Local::SecuritySettings secret;
    GameData* game = nullptr;
    Vexmoor::Services::Local::SecurityController* security = nullptr;
    Vexmoor::Services::Local::LocalSaveGames* files = nullptr;
    std::string document;
    std::string stored;

    Fixture()
    {
        secret.password = "bench pass phrase";
        secret.salt = "UQfDmi5k8BuIPUXpfBK20A==";
        engine::GameObject* services = engine::GameObject::Create("Services");
        game = services->AddComponent<GameData>();
        security = services->AddComponent<Vexmoor::Services::Local::SecurityController>();
        security->SetSettings(&secret);
        files = services->AddComponent<Vexmoor::Services::Local::LocalSaveGames>();
        files->SetSecurity(security);
        files->SetSaveFiles({SLOT});
        GrowGame(*game);
        document = game->GetSaveData();
        stored = security->Encrypt(document);
        // A slot on disk, for the loads whatever runs first.
        files->SaveNow(SLOT, "Save Game", document, {});
    }
};

Fixture& Shared()
{
    static Fixture s_fixture;
    return s_fixture;
}

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall time, process CPU time and allocations of one kind of operation, summed over its runs.
class Meter
{
public:
    template <class F> void Run(F&& operation)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessSeconds();
        const std::uint64_t allocationsStart = vexbench::AllocationCount();
        operation();
        m_allocations += vexbench::AllocationCount() - allocationsStart;
        m_cpu += ProcessSeconds() - cpuStart;
        m_wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        ++m_runs;
    }

    double wallMs() const { return m_wall * 1000.0 / static_cast<double>(m_runs); }

    // wall_ms, cpu_ms and allocs under the prefix ("" or "before_").
    void Report(benchmark::State& state, const std::string& prefix) const
    {
        const auto runs = static_cast<double>(m_runs);
        state.counters[prefix + "wall_ms"] = m_wall * 1000.0 / runs;
        state.counters[prefix + "cpu_ms"] = m_cpu * 1000.0 / runs;
        state.counters[prefix + "allocs"] = static_cast<double>(m_allocations) / runs;
    }

private:
    double m_wall = 0.0;
    double m_cpu = 0.0;
    std::uint64_t m_allocations = 0;
    std::uint64_t m_runs = 0;
};

void ReportAgainst(benchmark::State& state, const Meter& now, const Meter& before)
{
    now.Report(state, "");
    before.Report(state, "before_");
    state.counters["x_before"] = now.wallMs() / before.wallMs();
}

// ---- the whole save and load ----------------------------------------------------------------------

void BM_Save(benchmark::State& state)
{
    Fixture& f = Shared();
    Meter meter;
    for (auto _ : state)
        meter.Run([&] {
            if (!f.files->SaveNow(SLOT, "Save Game", f.game->GetSaveData(), f.game->GetPlayedTime()))
                state.SkipWithError("the save failed");
        });
    meter.Report(state, "");
    state.counters["stored_bytes"] = static_cast<double>(f.stored.size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    Fixture& f = Shared();
    Meter meter;
    for (auto _ : state)
        meter.Run([&] { f.game->LoadSaveData(f.security->Decrypt(f.files->GetSave(SLOT))); });
    meter.Report(state, "");
    state.counters["weapons"] = static_cast<double>(f.game->data().weapons.size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// ---- their parts --------------------------------------------------------------------------------

void BM_DocumentWrite(benchmark::State& state)
{
    Fixture& f = Shared();
    InternalGameData data = f.game->data();
    if (engine::JsonRecord::Write(data, true) != WriteThroughDocument(data))
        state.SkipWithError("the streamed text differs from the document's");
    Meter now;
    Meter before;
    for (auto _ : state) {
        before.Run([&] { benchmark::DoNotOptimize(WriteThroughDocument(data)); });
        now.Run([&] { benchmark::DoNotOptimize(engine::JsonRecord::Write(data, true)); });
    }
    ReportAgainst(state, now, before);
}
BENCHMARK(BM_DocumentWrite)->Unit(benchmark::kMillisecond);

void BM_DocumentRead(benchmark::State& state)
{
    Fixture& f = Shared();
    Meter now;
    Meter before;
    for (auto _ : state) {
        before.Run([&] { benchmark::DoNotOptimize(ReadThroughDocument(f.document)); });
        now.Run([&] { benchmark::DoNotOptimize(engine::JsonRecord::Parse<InternalGameData>(f.document)); });
    }
    ReportAgainst(state, now, before);
}
BENCHMARK(BM_DocumentRead)->Unit(benchmark::kMillisecond);

void BM_KeyDerivation(benchmark::State& state)
{
    Fixture& f = Shared();
    const engine::Bytes salt = engine::Base64::Decode(f.secret.salt);
    Meter meter;
    for (auto _ : state)
        meter.Run([&] {
            benchmark::DoNotOptimize(
                engine::Pbkdf2::HmacSha1(f.secret.password, salt, ITERATIONS, KEY_AND_IV));
        });
    meter.Report(state, "");
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond);

// The cipher and Base64 of a save and of a load, key derivation included.
void BM_Protect(benchmark::State& state)
{
    Fixture& f = Shared();
    Meter meter;
    for (auto _ : state)
        meter.Run([&] { benchmark::DoNotOptimize(f.security->Encrypt(f.document)); });
    meter.Report(state, "");
}
BENCHMARK(BM_Protect)->Unit(benchmark::kMillisecond);

void BM_Unprotect(benchmark::State& state)
{
    Fixture& f = Shared();
    Meter meter;
    for (auto _ : state)
        meter.Run([&] { benchmark::DoNotOptimize(f.security->Decrypt(f.stored)); });
    meter.Report(state, "");
}
BENCHMARK(BM_Unprotect)->Unit(benchmark::kMillisecond);

void BM_DiskWrite(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::filesystem::path main = f.harness.dataFolder() / "disk.qsave";
    const std::filesystem::path backup = f.harness.dataFolder() / "disk.qsave.bak";
    const std::filesystem::path unflushed = f.harness.dataFolder() / "unflushed.qsave";
    engine::Files::WriteAllText(main, f.stored);
    Meter now;
    Meter before;
    Meter plain;
    for (auto _ : state) {
        before.Run([&] {
            engine::Files::WriteAllText(backup, f.stored);
            engine::Files::WriteAllText(main, f.stored);
        });
        now.Run([&] {
            engine::Files::Move(main, backup);
            engine::Files::WriteAllText(main, f.stored);
        });
        plain.Run([&] {
            const std::filesystem::path temporary = f.harness.dataFolder() / ".unflushed.tmp";
            std::ofstream(temporary, std::ios::binary | std::ios::trunc) << f.stored;
            std::filesystem::rename(temporary, unflushed);
        });
    }
    ReportAgainst(state, now, before);
    plain.Report(state, "unflushed_");
}
BENCHMARK(BM_DiskWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
