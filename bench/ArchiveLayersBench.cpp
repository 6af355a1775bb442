// ArchiveLayersBench: 100 MB through the data chain of a folder archive (compression, redundancy
// with a parity block every 8 sealed blocks, interlacing with step 4) into a stream that only
// counts, beside zlib writing the same data as a gzip stream at level 6. The counter "ratio" is
// the bytes written over the bytes given. The compression goes through the call-back's dispatcher.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <vector>

#include "language/callback/CallBackHooks.h"
#include "toolbox/streams/VCompressStream.h"
#include "toolbox/streams/VInterlacingStream.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/streams/VRedundancyStream.h"

namespace {

constexpr size_t kDataSize = 100 << 20;
constexpr int32_t kPiece = 65536;

VMemoryMgr_Mac gLayersManager;
const bool kLayersManagerInstalled =
    (gDefaultMemoryMgr = gDefaultMemoryMgr ? gDefaultMemoryMgr : &gLayersManager, true);

// A stream that keeps nothing and counts what it is given, standing for the segment files.
class CountingStream : public VStream {
 public:
  int16_t OpenReading() override { return kStreamNotSupported; }
  int16_t OpenWriting() override { return fError = 0; }
  int16_t CloseReading() override { return kStreamNotSupported; }
  int16_t CloseWriting(bool) override { return 0; }
  int16_t PutRawData(const void*, int32_t count) override {
    fBytes += count;
    return 0;
  }
  int16_t GetRawData(void*, int32_t* count) override {
    *count = 0;
    return kStreamNotSupported;
  }
  int32_t GetSize() override { return 0; }
  int32_t GetPos() override { return 0; }
  int16_t SetSize(int32_t) override { return kStreamNotSupported; }
  int16_t SetPos(int32_t) override { return kStreamNotSupported; }
  int16_t MovePos(int32_t) override { return kStreamNotSupported; }
  int32_t FindByte(uint8_t) override { return 0; }
  int32_t FindWord(int16_t) override { return 0; }
  int32_t FindLong(int32_t) override { return 0; }
  int64_t Bytes() const { return fBytes; }

 private:
  int64_t fBytes = 0;
};

// Documents as a database folder holds them: log-like text with numbers, a tenth of noise.
const std::vector<uint8_t>& FolderData() {
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> d;
    d.reserve(kDataSize);
    std::mt19937 random(7);
    auto next = [&random](uint32_t range) { return unsigned(random() % range); };
    const char* words[] = {"Invoice", "Customer", "Delivery", "Payment", "Reminder", "Credit"};
    char line[128];
    while (d.size() < kDataSize) {
      if (next(10) == 0) {
        for (int i = 0; i < 100; ++i) d.push_back(uint8_t(random()));
        continue;
      }
      int n = std::snprintf(line, sizeof line, "%s %u;%u.%02u;2024-%02u-%02u;%s\n", words[next(6)], next(900000),
                            next(10000), next(100), 1 + next(12), 1 + next(28), words[next(6)]);
      d.insert(d.end(), line, line + n);
    }
    d.resize(kDataSize);
    return d;
  }();
  return data;
}

void ArchiveDataChain(benchmark::State& state) {
  InstallCallBackHooks();
  const auto& data = FolderData();
  int64_t written = 0;
  for (auto _ : state) {
    CountingStream sink;
    VInterlacingStream interlacing(&sink, 4);
    VRedundancyStream redundancy(&interlacing, 8);
    VCompressStream compression(&redundancy, int32_t(state.range(0)));
    compression.OpenWriting();
    for (size_t done = 0; done < data.size(); done += kPiece) compression.PutData(data.data() + done, kPiece);
    compression.CloseWriting(true);
    written = sink.Bytes();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.counters["ratio"] = double(written) / double(data.size());
}

void GzipLevel6(benchmark::State& state) {
  const auto& data = FolderData();
  std::vector<uint8_t> out(1 << 20);
  int64_t written = 0;
  for (auto _ : state) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    written = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      result = deflate(&z, Z_FINISH);
      written += int64_t(out.size() - z.avail_out);
    }
    deflateEnd(&z);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.counters["ratio"] = double(written) / double(data.size());
}

BENCHMARK(ArchiveDataChain)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(GzipLevel6)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
