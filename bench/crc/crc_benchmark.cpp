// ComputeRomCrc against Boost.CRC's table-driven CRC-8/MAXIM, side by side in one run.
#include <benchmark/benchmark.h>

#include <boost/crc.hpp>
#include <cstdint>
#include <random>
#include <vector>

#include <orvik/core/rom_crc.h>

namespace {

using BoostCrc8Maxim = boost::crc_optimal<8, 0x31, 0, 0, true, true>;

// The fixed seed gives both benchmarks the same bytes at each size, in every run, so their figures
// compare like with like.
std::vector<std::uint8_t> RandomBytes(std::int64_t size) {
  std::mt19937 random(42);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

void BM_ComputeRomCrc(benchmark::State& state) {
  const auto bytes = RandomBytes(state.range(0));
  for (auto _ : state) {
    // Marking the data pointer and the result as used keeps the compiler from dropping the
    // computation as dead code.
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(orvik::ComputeRomCrc(bytes));
  }
  // Turns the time into throughput: 1000 iterations over 64 bytes count as 64000 bytes.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_BoostCrc(benchmark::State& state) {
  const auto bytes = RandomBytes(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes.data());
    // Made anew for each pass, because process_bytes continues from the remainder that the
    // previous call left.
    BoostCrc8Maxim crc;
    crc.process_bytes(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(crc.checksum());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// A ROM code, a scratchpad-sized block, a page and a large buffer.
void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (int size : {7, 64, 4 << 10, 1 << 20}) benchmark->Arg(size);
}

BENCHMARK(BM_ComputeRomCrc)->Apply(Sizes);
BENCHMARK(BM_BoostCrc)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
