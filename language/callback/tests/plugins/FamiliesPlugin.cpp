// FamiliesPlugin: a plug-in as the tests build one, which calls each family of the program's
// selectors through the entry it is handed (quick-report records, program values and real arrays,
// memory handles and settings words), each also with a malformed block, and writes down what the
// calls answered.
#include <cstdint>
#include <cstring>

#include "toolbox/values/EngineBlock.h"

using Entry = void (*)(int16_t selector, EngineBlock* block);

namespace {

constexpr int32_t kPath = 0x50415448;  // 'PATH'
constexpr size_t kSecondHandleAt = (5 * 4 + alignof(void*) - 1) / alignof(void*) * alignof(void*);  // after five words

EngineBlock Block() { return EngineBlock{}; }

intptr_t NewHandle(Entry entry, int32_t size) {
  EngineBlock b = Block();
  b.first = 1;
  b.second = size;
  entry(434, &b);
  return b.handle;
}

void DisposeHandle(Entry entry, intptr_t h) {
  EngineBlock b = Block();
  b.first = 2;
  b.handle = h;
  entry(434, &b);
}

// Two reals into extended form and back: 1 when they came back the same.
int32_t RealsRoundTrip(Entry entry) {
  const intptr_t h = NewHandle(entry, 16);
  if (!h) return -2;
  const double values[2] = {1.5, -2.0};
  std::memcpy(*reinterpret_cast<uint8_t**>(h), values, sizeof values);
  EngineBlock b = Block();
  b.handle = h;
  entry(156, &b);
  const intptr_t extended = b.handle;
  if (b.error != 0 || !extended) return b.error;
  b = Block();
  b.handle = extended;
  entry(157, &b);
  int32_t same = 0;
  if (b.error == 0 && b.handle) {
    double back[2];
    std::memcpy(back, *reinterpret_cast<uint8_t**>(b.handle), sizeof back);
    same = back[0] == values[0] && back[1] == values[1] ? 1 : 0;
    DisposeHandle(entry, b.handle);
  }
  DisposeHandle(entry, extended);
  DisposeHandle(entry, h);
  return same;
}

}  // namespace

// answers, in order: quick report 526's record, 519's error, 521 and 522 with a block that is no
// record (their errors), the real arrays' round trip, 156 with a handle of 12 bytes, 119's error and
// measure, the help-tips flag after setting it off, 115's path into a 4-byte buffer (its length),
// a handle's size, the address of a null handle locked, a settings word written and read back, a
// settings index past the table, and a handle operation on an address that is no handle.
extern "C" __attribute__((visibility("default"))) void RunSelectorFamilies(Entry entry, int32_t* answers) {
  EngineBlock b = Block();
  b.handle = 77;
  entry(526, &b);
  answers[0] = b.error != 0 ? b.error : int32_t(b.handle);
  b = Block();
  entry(519, &b);
  answers[1] = b.error;
  const intptr_t notARecord = NewHandle(entry, 12);
  b = Block();
  b.handle = notARecord ? reinterpret_cast<intptr_t>(*reinterpret_cast<uint8_t**>(notARecord)) : 0;
  entry(521, &b);
  answers[2] = b.error;
  b.table = 1;
  entry(522, &b);
  answers[3] = b.error;
  DisposeHandle(entry, notARecord);

  answers[4] = RealsRoundTrip(entry);
  const intptr_t odd = NewHandle(entry, 12);
  b = Block();
  b.handle = odd;
  entry(156, &b);
  answers[5] = b.error;
  DisposeHandle(entry, odd);
  b = Block();
  entry(119, &b);
  answers[6] = b.error;
  answers[7] = int32_t(b.second);
  b = Block();
  b.first = 0;
  entry(257, &b);
  b = Block();
  b.first = 9;
  entry(256, &b);
  answers[8] = int32_t(b.first);
  char small[4] = {'x', 'x', 'x', 'x'};
  b = Block();
  b.second = kPath;
  b.third = reinterpret_cast<intptr_t>(small);
  b.fourth = sizeof small;
  entry(115, &b);
  answers[9] = int32_t(b.fourth) + (small[0] == 'x' ? 0 : 1000);

  const intptr_t sixteen = NewHandle(entry, 16);
  b = Block();
  b.first = 4;
  b.handle = sixteen;
  entry(434, &b);
  answers[10] = int32_t(b.second);
  DisposeHandle(entry, sixteen);
  b = Block();
  b.first = 5;
  b.third = 99;
  entry(434, &b);
  answers[11] = int32_t(b.third);
  int16_t pair[2] = {3, 77};
  b = Block();
  b.handle = reinterpret_cast<intptr_t>(pair);
  entry(446, &b);
  pair[1] = 0;
  entry(445, &b);
  answers[12] = b.error != 0 ? b.error : pair[1];
  int16_t past[2] = {64, 1};
  b = Block();
  b.handle = reinterpret_cast<intptr_t>(past);
  entry(445, &b);
  answers[13] = b.error;
  uint64_t notAHandle[4] = {};
  b = Block();
  b.first = 4;
  b.handle = reinterpret_cast<intptr_t>(notAHandle);
  entry(434, &b);
  answers[14] = b.error;
}

// The plug-in's own entry and progress routine, so that the tests can bind it as the program binds
// a plug-in and see its routines forgotten when it unloads.
extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t, void*, int32_t*, void*) {}
extern "C" __attribute__((visibility("default"))) void FamiliesProgress(void*, int32_t*, const unsigned char*, int32_t*,
                                                                      int32_t*, int32_t*, int32_t*) {}

// answers, in order: 112's error, its two counts, the length of its third name; 145's second count;
// 400's user; 168 with kind 3, then with kind 1 and the plug-in's progress routine; 436's previous
// hook (after the plug-in's own went in); 174's port; 176 outside a web connection (its text's
// length); 427 by kind with kind 9; 427's kind 0 path ending with the separator; 551 with kind -5.
extern "C" __attribute__((visibility("default"))) void RunSystemSelectors(Entry entry, int32_t* answers) {
  EngineBlock b = Block();
  entry(112, &b);
  answers[0] = b.error;
  answers[1] = int32_t(b.first);
  answers[2] = int32_t(b.second);
  answers[3] = b.handle && b.first + b.second >= 3 ? (*reinterpret_cast<uint8_t**>(b.handle))[2 * 32] : -1;
  if (b.handle) DisposeHandle(entry, b.handle);
  b = Block();
  entry(145, &b);
  answers[4] = b.error != 0 ? b.error : int32_t(b.second);
  if (b.handle) DisposeHandle(entry, b.handle);
  b = Block();
  entry(400, &b);
  answers[5] = int32_t(b.first);
  b = Block();
  b.first = 3;
  entry(168, &b);
  answers[6] = b.error;
  b = Block();
  b.first = 1;
  b.second = reinterpret_cast<intptr_t>(&FamiliesProgress);
  entry(168, &b);
  answers[7] = b.error;
  b = Block();
  b.handle = reinterpret_cast<intptr_t>(&FamiliesProgress);
  entry(436, &b);
  answers[8] = b.error != 0 ? b.error : int32_t(b.handle);
  b = Block();
  entry(174, &b);
  answers[9] = int32_t(b.first);
  b = Block();
  b.text[0] = 9;
  entry(176, &b);
  answers[10] = b.text[0];
  b = Block();
  b.third = 0x47513946;  // 'GQ9F'
  b.first = 9;
  entry(427, &b);
  answers[11] = b.error;
  b.first = 0;
  b.error = 0;
  entry(427, &b);
  answers[12] = b.error != 0 ? b.error : b.text[0] > 0 && b.text[b.text[0]] == '/' ? 1 : 0;
  b = Block();
  b.first = -5;
  entry(551, &b);
  answers[13] = b.error;
}

namespace {

intptr_t TextHandle(Entry entry, const char* text) {
  const auto length = int32_t(std::strlen(text));
  const intptr_t h = NewHandle(entry, length);
  if (h && length > 0) std::memcpy(*reinterpret_cast<uint8_t**>(h), text, size_t(length));
  return h;
}

}  // namespace

// answers, in order: 264 opening the document, 264 with a text that reads as an option, 264 with an
// address that is no handle; 440 registering the plug-in's component entry, 440 asking a changed
// mark of a window that is none; 534 with a length past its handle; 538's lines in a width of 1 and
// of 10000; 530 on a block that is no area.
extern "C" __attribute__((visibility("default"))) void RunDesktopSelectors(Entry entry, int32_t* answers,
                                                                         const char* document) {
  EngineBlock b = Block();
  b.handle = TextHandle(entry, document);
  entry(264, &b);
  answers[0] = b.error;
  DisposeHandle(entry, b.handle);
  b = Block();
  b.handle = TextHandle(entry, "-x");
  entry(264, &b);
  answers[1] = b.error;
  DisposeHandle(entry, b.handle);
  uint64_t notAHandle[4] = {};
  b = Block();
  b.handle = reinterpret_cast<intptr_t>(notAHandle);
  entry(264, &b);
  answers[2] = b.error;
  b = Block();
  b.first = 0x736D6563;  // 'smec'
  b.handle = reinterpret_cast<intptr_t>(&FamiliesProgress);
  entry(440, &b);
  answers[3] = b.error;
  b = Block();
  b.first = 0x64697274;  // 'dirt'
  b.handle = reinterpret_cast<intptr_t>(notAHandle);
  entry(440, &b);
  answers[4] = b.error;
  const intptr_t four = TextHandle(entry, "abcd");
  b = Block();
  b.valueHandle = four;
  b.seventh = 20;
  b.third = 100;
  b.fourth = 100;
  entry(534, &b);
  answers[5] = b.error;
  DisposeHandle(entry, four);
  const intptr_t words = TextHandle(entry, "one two three");
  b = Block();
  b.valueHandle = words;
  b.seventh = 13;
  b.first = 1;
  entry(538, &b);
  answers[6] = b.error != 0 ? b.error : b.field;
  b.first = 10000;
  entry(538, &b);
  answers[7] = b.error != 0 ? b.error : b.field;
  DisposeHandle(entry, words);
  b = Block();
  b.first = 0x53484F57;  // 'SHOW'
  b.second = 1;
  entry(530, &b);
  answers[8] = b.error;
}

extern "C" __attribute__((visibility("default"))) void FamiliesWebHook() {}

// answers, in order: 175 with port 8123, 175 with port 0; 177 only reading, 177 setting 30 s then
// reading, 177 setting none then reading, 177 with seconds past the ticks' range; 170 and 171 with
// the plug-in's web hook (their errors); 363 with an address that is no dialog, 363 with the
// dialog given; 136's error.
extern "C" __attribute__((visibility("default"))) void RunRemainingSelectors(Entry entry, int32_t* answers,
                                                                           void* dialog) {
  EngineBlock b = Block();
  b.first = 8123;
  entry(175, &b);
  answers[0] = b.error;
  b = Block();
  entry(175, &b);
  answers[1] = b.error;
  b = Block();
  b.first = -1;
  entry(177, &b);
  answers[2] = b.error != 0 ? b.error : int32_t(b.second);
  b = Block();
  b.first = 30;
  entry(177, &b);
  b = Block();
  b.first = -1;
  entry(177, &b);
  answers[3] = b.error != 0 ? b.error : int32_t(b.second);
  b = Block();
  b.first = 0;
  entry(177, &b);
  b = Block();
  b.first = -1;
  entry(177, &b);
  answers[4] = b.error != 0 ? b.error : int32_t(b.second);
  b = Block();
  b.first = 0x7FFFFFFF;
  entry(177, &b);
  answers[5] = b.error;
  const auto hook = reinterpret_cast<intptr_t>(&FamiliesWebHook);
  b = Block();
  b.first = b.second = b.third = b.fourth = b.fifth = hook;
  b.record = 7;
  entry(170, &b);
  answers[6] = b.error;
  b = Block();
  b.first = b.second = b.third = hook;
  b.fourth = 5;
  entry(171, &b);
  answers[7] = b.error;
  uint64_t notADialog[8] = {};
  b = Block();
  b.first = reinterpret_cast<intptr_t>(notADialog);
  entry(363, &b);
  answers[8] = b.error;
  b = Block();
  b.first = reinterpret_cast<intptr_t>(dialog);
  entry(363, &b);
  answers[9] = b.error;
  b = Block();
  entry(136, &b);
  answers[10] = b.error;
}

// answers, in order: 23's command list; 169 with index 1: its id, data word, kind of code, resource
// file, whether its entry is this plug-in's Q9Pack, its name's length and first letter; 169 with
// index 0: its name's length and id; 69 answering an address; 593's error and handle; 599 with a
// record holding a second handle where the keyboard settings block keeps its entries, 599 with an
// address that is no handle.
extern "C" __attribute__((visibility("default"))) void RunPluginSettingSelectors(Entry entry, int32_t* answers) {
  EngineBlock b = Block();
  entry(23, &b);
  answers[0] = int32_t(b.first);
  b = Block();
  b.first = 1;
  entry(169, &b);
  answers[1] = int32_t(b.first);
  answers[2] = int32_t(b.handle);
  answers[3] = int32_t(b.third);
  answers[4] = int32_t(b.fourth);
  answers[5] = b.second == reinterpret_cast<intptr_t>(&Q9Pack) ? 1 : 0;
  answers[6] = b.text[0];
  answers[7] = b.text[1];
  b = Block();
  b.text[0] = 5;
  b.first = 0;
  entry(169, &b);
  answers[8] = b.text[0];
  answers[9] = int32_t(b.first);
  b = Block();
  entry(69, &b);
  answers[10] = b.handle != 0 ? 1 : 0;
  b = Block();
  b.handle = 99;
  entry(593, &b);
  answers[11] = b.error;
  answers[12] = int32_t(b.handle);
  const intptr_t record = NewHandle(entry, 32);
  const intptr_t inner = NewHandle(entry, 8);
  std::memcpy(*reinterpret_cast<uint8_t**>(record) + kSecondHandleAt, &inner, sizeof inner);
  b = Block();
  b.handle = record;
  entry(599, &b);
  answers[13] = b.error;
  uint64_t notAHandle[4] = {};
  b = Block();
  b.handle = reinterpret_cast<intptr_t>(notAHandle);
  entry(599, &b);
  answers[14] = b.error;
}

namespace {

EngineBlock OnFile(int16_t file, uint32_t type, int16_t id) {
  EngineBlock b = Block();
  b.table = file;
  b.first = type;
  b.second = id;
  return b;
}

void Name(EngineBlock& b, const char* name) {
  b.text[0] = uint8_t(std::strlen(name));
  std::memcpy(b.text + 1, name, b.text[0]);
}

}  // namespace

// The design resources of the file given, which holds one resource of the type, number 128, named
// "Alpha". answers, in order: 317's count; 312's handle's size through 417; 318 with the handle: its
// number, whether the type came back, the name's length; 318 by the name "Beta" after 319 renamed
// it: the number; 313's first is 312's; 320 counts a type; 321 names the type at one index; 324's numbers (size,
// first); 325's names' size; 417 by type and number; 311 by a name no resource bears (its error),
// 311 by "Beta", then whether 312 finds it gone; 317 on a file that is not open (its error); 321 on it (the type).
extern "C" __attribute__((visibility("default"))) void RunDesignResourceSelectors(Entry entry, int32_t* answers,
                                                                                int16_t file, uint32_t type) {
  EngineBlock b = OnFile(file, type, 0);
  entry(317, &b);
  answers[0] = b.error != 0 ? b.error : int32_t(b.third);
  b = OnFile(file, type, 128);
  entry(312, &b);
  const intptr_t handle = b.handle;
  b = OnFile(file, 0, 0);
  b.handle = handle;
  entry(417, &b);
  answers[1] = b.error != 0 ? b.error : int32_t(b.first);
  b = OnFile(file, 0, 0);
  b.handle = handle;
  entry(318, &b);
  answers[2] = b.error != 0 ? b.error : int32_t(b.second);
  answers[3] = uint32_t(b.first) == type ? 1 : 0;
  answers[4] = b.text[0];
  b = OnFile(file, type, 128);
  Name(b, "Beta");
  entry(319, &b);
  b = OnFile(file, type, 0);
  Name(b, "Beta");
  entry(318, &b);
  answers[5] = b.error != 0 ? b.error : int32_t(b.second);
  b = OnFile(file, type, 1);
  entry(313, &b);
  answers[6] = b.handle == handle ? 1 : 0;
  b = OnFile(file, 0, 0);
  entry(320, &b);
  answers[7] = b.error != 0 ? b.error : b.third >= 1 ? 1 : 0;
  const intptr_t types = b.third;
  answers[8] = 0;
  for (intptr_t i = 1; i <= types && i < 100; ++i) {
    b = OnFile(file, 0, 0);
    b.third = i;
    entry(321, &b);
    if (uint32_t(b.first) == type) answers[8] = 1;
  }
  b = OnFile(file, type, 0);
  entry(324, &b);
  answers[9] = b.handle ? int32_t(*reinterpret_cast<const int16_t*>(*reinterpret_cast<uint8_t**>(b.handle))) : -1;
  if (b.handle) {
    EngineBlock size = Block();
    size.first = 4;
    size.handle = b.handle;
    entry(434, &size);
    answers[10] = int32_t(size.second);
    DisposeHandle(entry, b.handle);
  }
  b = OnFile(file, type, 0);
  entry(325, &b);
  if (b.handle) {
    EngineBlock size = Block();
    size.first = 4;
    size.handle = b.handle;
    entry(434, &size);
    answers[11] = int32_t(size.second);
    DisposeHandle(entry, b.handle);
  }
  b = OnFile(file, 0, 0);
  b.fifth = type;
  b.sixth = 128;
  entry(417, &b);
  answers[12] = b.error != 0 ? b.error : int32_t(b.first);
  b = OnFile(file, type, 0);
  Name(b, "Gamma");
  entry(311, &b);
  answers[13] = b.error;
  b = OnFile(file, type, 0);
  Name(b, "Beta");
  entry(311, &b);
  b = OnFile(file, type, 128);
  entry(312, &b);
  answers[14] = b.handle == 0 ? 1 : 0;
  b = OnFile(999, type, 0);
  entry(317, &b);
  answers[15] = b.error;
  b = OnFile(999, 0, 0);
  b.third = 1;
  entry(321, &b);
  answers[16] = uint32_t(b.first) == 0x3F3F3F3Fu ? 1 : 0;
}

// The program's environment (56). answers, in order: the error, the flag word at 272, the word at
// 266, the name's length and its first letter, the volume at 298, the folder at 288, the version
// at 276, the word at 304 and the second name's length (the block is filled with 0x55 first).
extern "C" __attribute__((visibility("default"))) void RunEnvironmentSelector(Entry entry, int32_t* answers) {
  EngineBlock b = Block();
  std::memset(&b, 0x55, sizeof b);
  b.error = 0;
  entry(56, &b);
  answers[0] = b.error;
  answers[1] = int32_t(b.first);
  answers[2] = int32_t(b.handle);
  answers[3] = b.text[0];
  answers[4] = b.text[0] > 0 ? b.text[1] : 0;
  answers[5] = b.small[1];
  answers[6] = int32_t(b.real);
  answers[7] = int32_t(b.second);
  answers[8] = int32_t(b.fifth);
  answers[9] = b.secondText[0];
}

// 166 over three entries ("Red" 10, "Green" 20, "Blue" 30) at the point (40, 60), saying there are
// `count` of them: answers its error, the entry chosen and its value.
extern "C" __attribute__((visibility("default"))) void RunPopupList(Entry entry, int32_t count, int32_t* answers) {
  constexpr int32_t kEntry = 42;
  const intptr_t h = NewHandle(entry, 3 * kEntry);
  if (!h) return;
  uint8_t* entries = *reinterpret_cast<uint8_t**>(h);
  std::memset(entries, 0, 3 * kEntry);
  const char* const names[3] = {"Red", "Green", "Blue"};
  for (int32_t i = 0; i < 3; ++i) {
    uint8_t* e = entries + i * kEntry;
    e[0] = uint8_t(std::strlen(names[i]));
    std::memcpy(e + 1, names[i], e[0]);
    const int32_t value = 10 * (i + 1);
    std::memcpy(e + 32, &value, sizeof value);
  }
  EngineBlock b = Block();
  b.handle = h;
  b.first = 40;
  b.second = 60;
  b.third = count;
  b.error = 99;
  entry(166, &b);
  answers[0] = b.error;
  answers[1] = int32_t(b.first);
  answers[2] = int32_t(b.second);
  DisposeHandle(entry, h);
}
