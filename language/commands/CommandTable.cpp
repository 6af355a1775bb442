// CommandTable: the lists are ranges of command numbers, folded at compile time into one byte per
// number and program, so that the dispatcher's look-up is an index.
#include "language/commands/CommandTable.h"

#include <array>
#include <cstddef>

namespace {

struct NumberRange {
  int16_t first;
  int16_t last;
};

// Numbers without a routine in the client: trace and closing steps only. 311 has no effect, and
// 531 only sets and restores the default folder.
constexpr NumberRange kClientNothing[] = {
    {69, 69},   {92, 92},   {115, 115}, {123, 139}, {141, 142}, {173, 173}, {183, 183}, {196, 196},
    {211, 211}, {217, 217}, {272, 272}, {311, 311}, {312, 313}, {318, 318}, {337, 337}, {374, 374},
    {399, 399}, {406, 410}, {414, 421}, {427, 427}, {429, 429}, {451, 451}, {455, 455}, {518, 518},
    {531, 531}, {537, 537}, {568, 599}, {636, 637}, {701, 701}, {799, 802}, {828, 828}, {838, 840},
    {848, 848}, {871, 871}, {885, 886}, {918, 918},
};

// Numbers the server refuses with runtime error 67 (0 and 929 to 2047 besides).
constexpr NumberRange kServerRefused[] = {
    {69, 69},   {92, 92},   {115, 115}, {123, 139}, {141, 142}, {148, 150}, {152, 152}, {171, 171},
    {173, 173}, {183, 183}, {190, 190}, {196, 196}, {202, 203}, {208, 208}, {217, 217}, {272, 272},
    {281, 281}, {309, 309}, {312, 313}, {316, 316}, {321, 321}, {329, 329}, {337, 337}, {348, 348},
    {374, 374}, {404, 432}, {451, 451}, {455, 455}, {518, 518}, {566, 599}, {636, 637}, {705, 705},
    {799, 802}, {828, 828}, {838, 840}, {848, 848}, {885, 886},
};

// Numbers that do nothing in the server.
constexpr NumberRange kServerNothing[] = {
    {211, 211}, {311, 311}, {318, 318}, {531, 531}, {537, 537}, {648, 649},
    {656, 656}, {805, 806}, {871, 871}, {908, 908},
};

// Numbers the dispatcher carries out itself.
constexpr NumberRange kOwn[] = {
    {34, 34},   {46, 46},   {82, 82},   {96, 96},   {100, 100}, {111, 111}, {156, 158},
    {175, 175}, {181, 181}, {201, 201}, {214, 215}, {236, 237}, {239, 241}, {250, 251}, {267, 267},
    {269, 269}, {275, 275}, {294, 294}, {297, 297}, {320, 322}, {325, 326}, {335, 335}, {361, 361},
    {364, 364}, {388, 388}, {397, 398}, {433, 434}, {603, 603}, {621, 621}, {672, 672}, {688, 691},
    {706, 706}, {826, 826}, {887, 889}, {926, 927},
};

// Of those, the server runs routines of the command table for 236, 237 (the form-object family)
// and 297.
constexpr NumberRange kServerRoutinesOfOwn[] = {{236, 237}, {297, 297}};

constexpr NumberRange kAbortTestFirst[] = {{40, 40}, {56, 57}, {59, 59}, {204, 204}};

constexpr NumberRange kStructureFolder[] = {
    {39, 39},   {74, 75},   {77, 77},   {84, 87},   {159, 159}, {167, 168}, {184, 185}, {197, 197},
    {205, 205}, {264, 266}, {290, 290}, {357, 359}, {473, 479}, {496, 497}, {525, 526}, {528, 531},
    {540, 541}, {678, 678}, {680, 680}, {693, 695}, {700, 700},
};

template <std::size_t N>
constexpr bool InRanges(const NumberRange (&ranges)[N], int16_t number) {
  for (const NumberRange& r : ranges)
    if (number >= r.first && number <= r.last) return true;
  return false;
}

constexpr CommandKind KindOf(int16_t number, bool server) {
  if (number < kFirstCommand || number > kLastCommand) return server ? CommandKind::kRefused : CommandKind::kNothing;
  if (!server) {
    if (InRanges(kClientNothing, number)) return CommandKind::kNothing;
    return InRanges(kOwn, number) ? CommandKind::kOwn : CommandKind::kRoutine;
  }
  if (InRanges(kServerRefused, number)) return CommandKind::kRefused;
  if (InRanges(kServerNothing, number)) return CommandKind::kNothing;
  if (InRanges(kOwn, number) && !InRanges(kServerRoutinesOfOwn, number)) return CommandKind::kOwn;
  return CommandKind::kRoutine;
}

constexpr int kTableSize = kCommandTableSize;

// Bits of one number's byte.
enum : uint8_t {
  kClientShift = 0,
  kServerShift = 2,
  kAbortBit = 0x10,
  kFolderBit = 0x20,
};

constexpr std::array<uint8_t, kTableSize> BuildTable() {
  std::array<uint8_t, kTableSize> table{};
  for (int n = 0; n < kTableSize; ++n) {
    const int16_t number = int16_t(n);
    uint8_t byte = uint8_t(uint8_t(KindOf(number, false)) << kClientShift);
    byte |= uint8_t(uint8_t(KindOf(number, true)) << kServerShift);
    if (InRanges(kAbortTestFirst, number)) byte |= kAbortBit;
    if (InRanges(kStructureFolder, number)) byte |= kFolderBit;
    table[std::size_t(n)] = byte;
  }
  return table;
}

constexpr std::array<uint8_t, kTableSize> kTable = BuildTable();

constexpr std::array<uint8_t, kTableSize> BuildPlainRoutineBits() {
  std::array<uint8_t, kTableSize> bits{};
  for (std::size_t n = 0; n < std::size_t(kTableSize); ++n) {
    if (kTable[n] & (kAbortBit | kFolderBit)) continue;
    if (CommandKind((kTable[n] >> kClientShift) & 3) == CommandKind::kRoutine) bits[n] |= 1;
    if (CommandKind((kTable[n] >> kServerShift) & 3) == CommandKind::kRoutine) bits[n] |= 2;
  }
  return bits;
}

uint8_t Entry(int16_t number) { return number >= 0 && number < kTableSize ? kTable[std::size_t(number)] : 0; }

// A few numbers of each kind's list, checked at compile time against the table.
static_assert(KindOf(69, false) == CommandKind::kNothing && KindOf(34, false) == CommandKind::kOwn);
static_assert(KindOf(321, true) == CommandKind::kRefused && KindOf(236, true) == CommandKind::kRoutine);
static_assert(KindOf(0, true) == CommandKind::kRefused && KindOf(929, false) == CommandKind::kNothing);

}  // namespace

constexpr std::array<uint8_t, kCommandTableSize> kPlainRoutineBits = BuildPlainRoutineBits();

CommandKind ClassifyCommand(int16_t number, bool server) {
  if (number < 0 || number >= kTableSize) return server ? CommandKind::kRefused : CommandKind::kNothing;
  return CommandKind((Entry(number) >> (server ? kServerShift : kClientShift)) & 3);
}

bool CommandTestsAbortFirst(int16_t number) { return (Entry(number) & kAbortBit) != 0; }

bool CommandRunsInStructureFolder(int16_t number) { return (Entry(number) & kFolderBit) != 0; }
