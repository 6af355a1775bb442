// ArchiveCodersBench: MD5 digests and the two blob compressors over 16 MB of mixed text and binary
// data, beside OpenSSL's MD5 and zlib at level 6 doing the same work. The counter "ratio" is the
// compressed size over the original size.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/CompressedBlob.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VChecksumMD5.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

constexpr size_t kDataSize = 16 << 20;

// Stands before the constant below because that one's initialiser takes its address, and objects
// of one file are constructed in the order they are written.
VMemoryMgr_Mac gCodersManager;
// Runs as a side effect of initialising a constant, before main. A manager that is already
// installed stays; the comma expression then yields true whichever was kept.
const bool kCodersManagerInstalled =
    (gDefaultMemoryMgr = gDefaultMemoryMgr ? gDefaultMemoryMgr : &gCodersManager, true);

// Log-like lines with numbers and names, and a tenth of noise, as a database's documents and
// exports look.
const std::vector<uint8_t>& Data() {
  // Built once, at the first call. Each benchmark calls Data() ahead of its loop, so the
  // generation isn't timed.
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> d;
    d.reserve(kDataSize);
    // The fixed seed gives repeated runs of one build the same bytes, which keeps the ratios
    // comparable.
    std::mt19937 random(42);
    auto next = [&random](uint32_t range) { return unsigned(random() % range); };
    const char* names[] = {"Customers", "Invoices", "Products", "Orders", "Employees", "Suppliers"};
    const char* verbs[] = {"created", "modified", "deleted", "printed", "exported"};
    char line[160];
    while (d.size() < kDataSize) {
      // One turn in ten, not one byte in ten: a burst is 120 bytes and a line at most 63, so noise
      // takes a larger share of the bytes than of the turns.
      if (next(10) == 0) {
        for (int i = 0; i < 120; ++i) d.push_back(uint8_t(random()));
        continue;
      }
      // The longest possible line has 63 characters, so it fits the buffer and n is the count
      // really stored.
      int n =
          std::snprintf(line, sizeof line, "2024-%02u-%02u %02u:%02u record %u of %s %s by user%u\r\n", 1 + next(12),
                        1 + next(28), next(24), next(60), next(100000), names[next(6)], verbs[next(5)], next(40));
      d.insert(d.end(), line, line + n);
    }
    // The last line or burst may run past the end; the cut leaves exactly 16,777,216 bytes.
    d.resize(kDataSize);
    return d;
  }();
  return data;
}

void MD5System(benchmark::State& state) {
  const auto& data = Data();
  uint8_t digest[16];
  for (auto _ : state) {
    VChecksumMD5 md5;
    md5.Digest(data.data(), uint32_t(data.size()), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void MD5OpenSSL(benchmark::State& state) {
  const auto& data = Data();
  uint8_t digest[16];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// The handle is compressed in place, so each iteration needs a fresh copy of the data. Making and
// disposing of it happen with the clock paused, leaving only the compressor in the measured time.
void CompressBlob(benchmark::State& state) {
  const auto& data = Data();
  auto method = int32_t(state.range(0));
  int32_t compressed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TbHandle h = TbNewHandle(int32_t(data.size()));
    std::memcpy(*h, data.data(), data.size());
    state.ResumeTiming();
    compressed = CompressBlobHandle(method, h);
    state.PauseTiming();
    TbDisposeHandle(h);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.counters["ratio"] = double(compressed) / double(data.size());
}

void ExpandBlob(benchmark::State& state) {
  const auto& data = Data();
  TbHandle packed = TbNewHandle(int32_t(data.size()));
  std::memcpy(*packed, data.data(), data.size());
  // Packed once, outside the loop; the iterations expand copies of this handle.
  CompressBlobHandle(int32_t(state.range(0)), packed);
  for (auto _ : state) {
    state.PauseTiming();
    TbHandle h = packed;
    // Replaces h with a handle to a duplicate, so expanding and disposing of h leave packed intact
    // for the next turn.
    TbHandToHand(&h);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ExpandBlobHandle(h));
    state.PauseTiming();
    TbDisposeHandle(h);
    state.ResumeTiming();
  }
  TbDisposeHandle(packed);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void CompressZlib6(benchmark::State& state) {
  const auto& data = Data();
  // compressBound gives the worst case, so compress2 can't run out of room even on noise.
  std::vector<uint8_t> out(compressBound(uLong(data.size())));
  uLongf length = 0;
  for (auto _ : state) {
    // Room on entry, compressed size on return: without the reset, the second turn would offer
    // only the first result's size.
    length = uLongf(out.size());
    compress2(out.data(), &length, data.data(), uLong(data.size()), 6);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.counters["ratio"] = double(length) / double(data.size());
}

void ExpandZlib6(benchmark::State& state) {
  const auto& data = Data();
  std::vector<uint8_t> packed(compressBound(uLong(data.size())));
  uLongf packedLength = uLongf(packed.size());
  compress2(packed.data(), &packedLength, data.data(), uLong(data.size()), 6);
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    // Also room on entry and size on return, hence set anew for each call.
    uLongf length = uLongf(out.size());
    uncompress(out.data(), &length, packed.data(), packedLength);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

BENCHMARK(MD5System)->Unit(benchmark::kMillisecond);
BENCHMARK(MD5OpenSSL)->Unit(benchmark::kMillisecond);
// Each Arg is a separate run, which reads its compressor from state.range(0).
BENCHMARK(CompressBlob)->Arg(kBlobLZSS)->Arg(kBlobLZ3a)->Unit(benchmark::kMillisecond);
BENCHMARK(CompressZlib6)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandBlob)->Arg(kBlobLZSS)->Arg(kBlobLZ3a)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandZlib6)->Unit(benchmark::kMillisecond);

}  // namespace
