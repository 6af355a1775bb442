// TextPasteBench: one megabyte of text (lines of words, as a pasted document) pasted into an empty
// multi-line, word-wrapping text-edit frame and laid out, and the same paste over a selection of half
// of it. Each line shows the time per paste and the resident memory that one frame holding the megabyte
// costs beyond an empty one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "toolbox/graphics/VShape.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/RichEditStartUp.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

VMemoryMgr_Mac gPasteManager;
const bool kPasteToolboxStarted = (InstallSystemHooks(), gDefaultMemoryMgr = &gPasteManager,
                                   CreateIntlManagers(kIntlUserDefaultLocale), StartRichEdit(), true);

constexpr size_t kMegabyte = 1 << 20;
constexpr uint32_t kMultiLine = kTextEditMultiLine | kTextEditAutoVScroll | kTextEditWantReturn | kTextEditEnabled |
                                kTextEditVisible | kTextEditWordWrap;

std::u16string Document() {
  static const char16_t* const kWords[] = {u"lorem", u"ipsum", u"dolor", u"sit", u"amet,", u"consectetur",
                                           u"adipiscing", u"elit", u"sed", u"do", u"eiusmod", u"tempor"};
  std::u16string text;
  text.reserve(kMegabyte);
  for (size_t n = 0; text.size() < kMegabyte; ++n) {
    text += kWords[n % 12];
    text += n % 14 == 13 ? u'\r' : u' ';
  }
  text.resize(kMegabyte);
  return text;
}

// The megabyte on the clipboard, copied from an edit of its own.
void PutDocumentOnTheClipboard() {
  NativeTextEdit source(RECT{0, 0, 400, 300}, 0x2 | 0x40000, 0, 0);
  source.SetMaxLength(int32_t(2 * kMegabyte));
  source.SetUniText(Document(), false);
  source.SelectAllText();
  source.Copy();
}

long ResidentKilobytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_PasteOneMegabyte(benchmark::State& state) {
  PutDocumentOnTheClipboard();
  const VRect place(0, 0, 600, 400);
  long grown = 0;
  int32_t lines = 0, characters = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long before = ResidentKilobytes();
    auto* frame = new VFrameTextEdit(nullptr, kMultiLine, &place, nullptr);
    frame->SetMaxLength(int32_t(2 * kMegabyte));  // the default limit would keep 32,767 characters
    state.ResumeTiming();
    frame->Paste();
    lines = frame->GetLineCount();  // the layout of the whole text
    state.PauseTiming();
    characters = frame->GetNativeEdit()->GetTextLength(3);
    grown = ResidentKilobytes() - before;
    delete frame;
    state.ResumeTiming();
  }
  state.counters["lines"] = double(lines);
  state.counters["characters"] = double(characters);
  state.counters["resident_kB"] = double(grown);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMegabyte) * 2);
}

void BM_PasteOverHalfTheText(benchmark::State& state) {
  PutDocumentOnTheClipboard();
  const VRect place(0, 0, 600, 400);
  auto* frame = new VFrameTextEdit(nullptr, kMultiLine, &place, nullptr);
  frame->SetMaxLength(int32_t(2 * kMegabyte));
  frame->Paste();
  for (auto _ : state) {
    frame->SetSelection(int32_t(kMegabyte / 4), int32_t(kMegabyte * 3 / 4));
    frame->Paste();
    benchmark::DoNotOptimize(frame->GetLineCount());
  }
  delete frame;
}

}  // namespace

BENCHMARK(BM_PasteOneMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteOverHalfTheText)->Unit(benchmark::kMillisecond)->Iterations(3);
