/*
 * Turns the text of each plug-in declaration into a record and keeps the records in one table,
 * where the position counted from 1 is the command's number. Records are only appended, or cleared
 * all together, so a number stays good until the table is emptied. The services at the end give
 * the language function pointers onto the same table, and the number it finds there is the one
 * CallPluginCommand takes.
 */
#include "language/callback/PluginCommands.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/callback/ModuleMgr.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/StructurePluginList.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/PluginTable.h"

namespace {

constexpr int kNameLimitWithParameters = 29;
constexpr int kNameLimitAlone = 30;

enum : int16_t {
  kTooManyParameters = 1,
  kUnknownParameter = 2,
  kUnknownResult = 3,
};

std::vector<PluginCommand>& Commands() { return TheCallBackState().pluginCommands; }

// The parameter and result codes of a type letter; 0 where the letter has none.
struct TypeLetter {
  char letter;
  uint8_t parameter;
  uint8_t result;
};
// A letter can have different codes on the two sides: R is 18 as a parameter and 13 as a result.
// X, Y and Z are refused as results.
constexpr TypeLetter kTypeLetters[] = {
    {'8', 14, 14}, {'B', 20, 1}, {'D', 6, 6},   {'H', 17, 17}, {'I', 1, 1},   {'L', 2, 2},  {'N', 13, 13}, {'O', 16, 16},
    {'P', 9, 9},   {'R', 18, 13}, {'S', 4, 4},  {'T', 5, 5},   {'X', 19, 0},  {'Y', 15, 0}, {'Z', 11, 0},
};

const TypeLetter* FindLetter(char c) {
  // toupper is undefined for negative values, so a character above 127 must go through unsigned
  // char.
  const char upper = char(std::toupper(static_cast<unsigned char>(c)));
  for (const TypeLetter& t : kTypeLetters) {
    if (t.letter == upper) return &t;
  }
  return nullptr;
}

void Alert(int16_t item, const unsigned char* name) {
  unsigned char text[256];
  TbGetIndString(text, kPluginDeclarationTexts, item);
  int length = text[0];
  if (length < 255) text[++length] = ' ';
  // The Pascal string holds at most 255 characters. A text of 250 becomes 251 with the space,
  // which leaves room for 4 characters of the name.
  const int room = 255 - length;
  const int add = name[0] < room ? name[0] : room;
  std::memcpy(text + length + 1, name + 1, size_t(add));
  text[0] = uint8_t(length + add);
  ShowAttentionAlert(text);
}

void SetName(PluginCommand& c, const char* text, int length, int limit) {
  if (length > limit) length = limit;
  c.routine.name[0] = uint8_t(length);
  std::memcpy(c.routine.name + 1, text, size_t(length));
  // "_Open" sets both marks, "%Open" only the first. AddPluginCommand may take notACommand back
  // once the parameters are known.
  if (length > 0 && (text[0] == '%' || text[0] == '_')) c.notACommand = 1;
  if (length > 0 && text[0] == '_') c.menuItem = 1;
}

void ReadTypes(PluginCommand& c, std::string_view text) {
  std::string d(text);
  bool warned = false;
  for (size_t at = d.find('&'); at != std::string::npos; at = d.find('&', at)) {
    // The search resumes at this same position, so the "&" is overwritten first; otherwise the
    // loop would find it again without end.
    d[at] = '*';
    const char letter = at + 1 < d.size() ? d[at + 1] : '\0';
    if (c.routine.paramCount == kPluginParameterLimit) {
      // The alert comes once per declaration, however many parameters are over the limit.
      if (!warned) Alert(kTooManyParameters, c.routine.name);
      warned = true;
      continue;
    }
    const TypeLetter* t = FindLetter(letter);
    if (!t) {
      Alert(kUnknownParameter, c.routine.name);
      // An unknown letter takes no place: "&Q&L" leaves one parameter, of kind 2.
      continue;
    }
    c.routine.paramKinds[c.routine.paramCount++] = t->parameter;
  }
  const size_t colon = d.find(':');
  // Without a ":" the result kind stays 0 from the record's initialisation.
  if (colon == std::string::npos) return;
  const TypeLetter* t = colon + 1 < d.size() ? FindLetter(d[colon + 1]) : nullptr;
  if (t && t->result != 0) {
    c.routine.resultKind = t->result;
  } else {
    Alert(kUnknownResult, c.routine.name);
  }
}

}  // namespace

bool AddPluginCommand(int16_t commandList, int16_t plugin, int16_t item, const unsigned char* declaration) {
  // Numbers are int16_t, so one more command past INT16_MAX could not be numbered.
  if (declaration[0] == 0 || PluginCommandCount() == INT16_MAX) return false;
  PluginCommand c{};
  c.commandList = commandList;
  c.routine.plugin = plugin;
  c.routine.routine = item;
  const std::string_view d(reinterpret_cast<const char*>(declaration + 1), declaration[0]);
  // "Sum(&L;&L):L" is cut at the "(", giving the name "Sum", two parameters of kind 2 and a result
  // of kind 2. The ":" ends the name only when there is no "(".
  size_t cut = d.find('(');
  if (cut == std::string_view::npos) cut = d.find(':');
  if (cut == std::string_view::npos) {
    SetName(c, d.data(), int(d.size()), kNameLimitAlone);
  } else {
    SetName(c, d.data(), int(cut), kNameLimitWithParameters);
    ReadTypes(c, d);
  }
  // Parameters make it a command whatever its first character; menuItem is left as it was.
  if (c.routine.paramCount > 0) c.notACommand = 0;
  Commands().push_back(c);
  return true;
}

int16_t PluginCommandCount() { return int16_t(Commands().size()); }

const PluginCommand* PluginCommandAt(int16_t number) {
  if (number < 1 || number > PluginCommandCount()) return nullptr;
  // The pointer leads into the vector, so it must not be kept across an addition, a cut or a
  // clearing of the table.
  return &Commands()[size_t(number - 1)];
}

void ClearPluginCommands() { Commands().clear(); }

void CutPluginCommandTable() { Commands().shrink_to_fit(); }

namespace {

int16_t RoutineCount() { return PluginCommandCount(); }

const PluginRoutineEntry* RoutineAt(int16_t number) {
  const PluginCommand* c = PluginCommandAt(number);
  return c ? &c->routine : nullptr;
}

PluginRoutines PluginAt(int16_t number) {
  const PluginEntry* e = PluginTableAt(number);
  if (!e) return PluginRoutines{};
  int16_t count = 0;
  for (int16_t i = 1; i <= PluginCommandCount(); ++i) {
    if (PluginCommandAt(i)->routine.plugin == number) ++count;
  }
  // firstCommand is one less than the number of the plug-in's first command, hence the + 1.
  return PluginRoutines{e->number, e->resFile, int16_t(e->firstCommand + 1), count};
}


}  // namespace

PluginServices PluginCommandServices() {
  return PluginServices{
      .routineCount = RoutineCount,
      .routineAt = RoutineAt,
      .pluginCount = PluginTableCount,
      .pluginAt = PluginAt,
      .moduleCount = StructurePluginCount,
      .moduleId = StructurePluginFile,
      .callPluginEntry = CallPluginCommand,
      .hidesMethodCode = ComponentHidesMethod,
  };
}
