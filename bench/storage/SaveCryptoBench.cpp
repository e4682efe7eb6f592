// The cost of protecting one saved game: key and IV from PBKDF2-HMAC-SHA1 (1,000 iterations, one 48-byte
// call), AES-256-CBC of a 64 KiB JSON document, Base64 of the cipher text; and the way back on load.

#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times saving and loading a 64 KiB document, then the two parts of a save by themselves. Derive
// supplies key and IV to the benchmarks: the save and load loops call it anew in each iteration,
// as part of the cost, while the encrypt-and-encode loop gets them once beforehand. Password, salt
// and iteration count are constants, so a text encrypted under one derivation decrypts under the
// next.
constexpr int ITERATIONS = 1000;
constexpr std::size_t DOCUMENT_SIZE = 64 * 1024;

const engine::Bytes SALT = {0x51, 0x07, 0xc3, 0x9a, 0x2e, 0x64, 0xf0, 0x1b,
                            0x88, 0x3d, 0x45, 0xe9, 0x7c, 0x12, 0xb6, 0xd0};
const char* const PASSWORD = "bench pass phrase";

std::string Document()
{
    std::string document = "{\"levels\":[";
    for (int i = 0; document.size() < DOCUMENT_SIZE - 64; ++i) {
        document += "{\"id\":\"Level-" + std::to_string(i) + "\",\"isDestroy\":false,\"isHide\":false},";
    }
    // The loop leaves a comma after its last entry; the empty object gives that comma something to
    // precede.
    document += "{}],\"playedTime\":0}";
    // Fixes the length at 65,536 bytes whatever the loop reached, the figure the benchmarks pass
    // to SetBytesProcessed.
    document.resize(DOCUMENT_SIZE, ' ');
    return document;
}

struct KeyAndIv
{
    engine::Bytes key;
    engine::Bytes iv;
};

// SHA-1 yields 20 bytes a block, so 48 bytes take three blocks (20 + 20 + 8) of 1,000 iterations
// each. Bytes 0 to 31 become the key, 32 to 47 the IV.
KeyAndIv Derive()
{
    const engine::Bytes both = engine::Pbkdf2::HmacSha1(PASSWORD, SALT, ITERATIONS, 48);
    return {engine::Bytes(both.begin(), both.begin() + 32), engine::Bytes(both.begin() + 32, both.end())};
}

void BM_SaveDocument(benchmark::State& state)
{
    const std::string document = Document();
    for (auto _ : state) {
        const KeyAndIv k = Derive();
        std::string text = engine::Base64::Encode(engine::Aes256Cbc::Encrypt(document, k.key, k.iv));
        benchmark::DoNotOptimize(text);
    }
    // Counts the plain document, not the longer Base64 text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(DOCUMENT_SIZE));
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& state)
{
    const KeyAndIv saved = Derive();
    const std::string text =
        engine::Base64::Encode(engine::Aes256Cbc::Encrypt(Document(), saved.key, saved.iv));
    for (auto _ : state) {
        const KeyAndIv k = Derive();
        engine::Bytes plain = engine::Aes256Cbc::Decrypt(engine::Base64::Decode(text), k.key, k.iv);
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(DOCUMENT_SIZE));
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

// The parts of a save, to see which one dominates.
void BM_DeriveKeyAndIv(benchmark::State& state)
{
    for (auto _ : state) {
        KeyAndIv k = Derive();
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(BM_DeriveKeyAndIv)->Unit(benchmark::kMillisecond);

void BM_EncryptAndEncode(benchmark::State& state)
{
    const std::string document = Document();
    const KeyAndIv k = Derive();
    for (auto _ : state) {
        std::string text = engine::Base64::Encode(engine::Aes256Cbc::Encrypt(document, k.key, k.iv));
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(DOCUMENT_SIZE));
}
// Reported in microseconds, the derivation in milliseconds: convert before comparing the two.
BENCHMARK(BM_EncryptAndEncode)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
