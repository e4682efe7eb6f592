// A save and a load of a fully grown saved game (every weapon with every attachment, skin and ammunition
// kind and kills of ten enemy kinds, 66 levels of three difficulties with ten scores each, the
// achievements and gadgets): the document, PBKDF2 (1,000 iterations), AES-256-CBC, Base64 and the
// crash-safe write with its backup copy, and the way back into the game data. Each reports its time
// in milliseconds (goal: at most 5) and as a multiple of the floor measured in the same run: the
// cipher and the file access alone on a text of the same size ("x_floor").

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_set>

#include "engine/content/TypeRegistry.h"
#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/testing/Harness.h"
#include "game/data/GameData.h"
#include "game/services/local/LocalSaveGames.h"
#include "game/services/local/SecurityController.h"
#include "game/services/local/SecuritySettings.h"
#include "game/weapons/AttachmentIDUtility.h"

namespace {

using Vexmoor::Data::GameData;
using Vexmoor::Data::GameDifficulty;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

constexpr const char* SLOT = "vx-auto-save-slot-01";
constexpr int LEVELS = 66;
constexpr int SCORES = 10;
constexpr int ENEMY_KINDS = 10;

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

struct Fixture
{
    engine::testing::Harness harness;
    Vexmoor::Services::Local::SecuritySettings secret;
    GameData* game = nullptr;
    Vexmoor::Services::Local::SecurityController* security = nullptr;
    Vexmoor::Services::Local::LocalSaveGames* files = nullptr;
    std::size_t documentSize = 0;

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
        documentSize = game->GetSaveData().size();
    }
};

Fixture& Shared()
{
    static Fixture s_fixture;
    return s_fixture;
}

double s_saveFloor = 0.0;
double s_loadFloor = 0.0;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The floor of a save: key and IV, the cipher, Base64 and two crash-safe writes of a text of that size.
void BM_SaveFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::string text(f.documentSize, 'x');
    const engine::Bytes salt = engine::Base64::Decode(f.secret.salt);
    const std::filesystem::path path = f.harness.dataFolder() / "floor.qsave";
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const engine::Bytes both = engine::Pbkdf2::HmacSha1(f.secret.password, salt, 1000, 48);
        const engine::Bytes key(both.begin(), both.begin() + 32);
        const engine::Bytes iv(both.begin() + 32, both.end());
        const std::string stored = engine::Base64::Encode(engine::Aes256Cbc::Encrypt(text, key, iv));
        engine::Files::WriteAllText(path.string() + ".bak", stored);
        engine::Files::WriteAllText(path, stored);
        total += Seconds(start);
    }
    s_saveFloor = total / static_cast<double>(state.iterations());
    state.counters["ms"] = s_saveFloor * 1000.0;
    state.counters["bytes"] = static_cast<double>(f.documentSize);
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    Fixture& f = Shared();
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool written =
            f.files->SaveNow(SLOT, "Save Game", f.game->GetSaveData(), f.game->GetPlayedTime());
        total += Seconds(start);
        if (!written) state.SkipWithError("the save failed");
    }
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["ms"] = seconds * 1000.0;
    if (s_saveFloor > 0.0) state.counters["x_floor"] = seconds / s_saveFloor;
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// The floor of a load: the file read, Base64, key and IV, and the cipher.
void BM_LoadFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::filesystem::path path = f.files->GetFilePath(SLOT);
    const engine::Bytes salt = engine::Base64::Decode(f.secret.salt);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string stored = *engine::Files::ReadAllText(path);
        const engine::Bytes both = engine::Pbkdf2::HmacSha1(f.secret.password, salt, 1000, 48);
        const engine::Bytes key(both.begin(), both.begin() + 32);
        const engine::Bytes iv(both.begin() + 32, both.end());
        engine::Bytes plain = engine::Aes256Cbc::Decrypt(engine::Base64::Decode(stored), key, iv);
        benchmark::DoNotOptimize(plain);
        total += Seconds(start);
    }
    s_loadFloor = total / static_cast<double>(state.iterations());
    state.counters["ms"] = s_loadFloor * 1000.0;
}
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    Fixture& f = Shared();
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.game->LoadSaveData(f.security->Decrypt(f.files->GetSave(SLOT)));
        total += Seconds(start);
    }
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["ms"] = seconds * 1000.0;
    state.counters["weapons"] = static_cast<double>(f.game->data().weapons.size());
    if (s_loadFloor > 0.0) state.counters["x_floor"] = seconds / s_loadFloor;
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The parts of a save and a load that are the game's own: the document written and read.
void BM_WriteDocument(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        std::string document = f.game->GetSaveData();
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::string document = f.game->GetSaveData();
    for (auto _ : state)
        f.game->Load(document);
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
