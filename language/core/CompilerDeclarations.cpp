// CompilerDeclarations: records into lines, lines into the compiler method's stored code. Names in
// the library's pool are read only inside the pool's size; a declaration already in the method (same
// name without regard to the case of ASCII letters, and for parameters the same number) is not
// written again. The method's code is written whole through the pseudo-resources, as any save.
#include "language/core/CompilerDeclarations.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "language/core/ApplicationServices.h"
#include "language/core/CompilerBinding.h"
#include "language/core/DesignServices.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/PluginServices.h"
#include "language/core/StoredResources.h"
#include "language/core/TokenReader.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Turns the compiler library's packed records into tokenized declaration lines and appends them to
// a project method's stored code. WriteDeclarations drives it: it finds the method by its current
// name, splits the stored code into lines, notes what they declare, adds lines for the new records
// and joins everything again for one save. StoredLines and StoredForm have to agree on the code's
// layout, as BuildDeclarationLine and CollectDeclarations do on the tokens. The method names come
// from the language core state, or from these defaults where none is kept there.
const char* const kDefaultNames[kCompilerMethodCount] = {"Compiler_Variables", "Compiler_Variables_Inter",
                                                         "Compiler_Arrays", "Compiler_Arrays_Inter",
                                                         "Compiler_Methods"};
constexpr uint8_t kRecordProcess = 1, kRecordInterprocess = 2, kRecordParameter = 3;
constexpr int16_t kStringArrayCommand = 218, kStringCommand = 293;
constexpr int16_t kLineRect[4] = {10, 20, 40, 140};
constexpr int32_t kLineRectAt = 8;
constexpr uint8_t kNewMethodAttributes = 9;
constexpr int32_t kOwnerAt = 38;

int16_t CurrentUserId() { return Installed<ApplicationServices>().currentUserId(); }
// A name and its length byte fill 32 bytes: a slot of the names resource, the lookup name in
// WriteDeclarations and the name field of a method list entry. A larger limit would overrun the
// last two.
constexpr int32_t kMostName = 31;
constexpr int32_t kMostComment = 81;

std::string Lower(std::string s) {
  for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// A length-prefixed name of the pool, cut to the longest the token takes; empty outside the pool.
std::string PoolName(const uint8_t* pool, int32_t poolSize, int32_t at, int32_t most) {
  if (at < 0 || at >= poolSize) return {};
  const int32_t length = pool[at];
  // The sum is made in 64 bits so that an offset near the 32-bit limit cannot wrap. In a pool of
  // 10 bytes a name at 6 may be 3 long (6 + 1 + 3 = 10); a length of 4 gives an empty name.
  if (int64_t(at) + 1 + length > poolSize) return {};
  return std::string(reinterpret_cast<const char*>(pool + at + 1), size_t(length < most ? length : most));
}

// Low byte first, as the memcpy reads here expect on a little-endian host. Going through uint16_t
// keeps the bits of a negative value: -1 becomes FF FF.
void Word(std::vector<uint8_t>& out, int16_t v) {
  out.push_back(uint8_t(uint16_t(v) & 0xFF));
  out.push_back(uint8_t(uint16_t(v) >> 8));
}

// Kind, zero, length, then the characters, filled to an even size: "abc" takes 6 bytes, "ab" takes
// 5 and one zero. The length leaves out the filler and has one byte, so callers cut the name
// first.
void Named(std::vector<uint8_t>& out, uint8_t kind, const std::string& name) {
  const size_t start = out.size();
  out.push_back(kind);
  out.push_back(0);
  out.push_back(uint8_t(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  if ((out.size() - start) % 2) out.push_back(0);
}

// A real constant token: the value in the stored 80-bit form.
void RealConstant(std::vector<uint8_t>& out, double value) {
  out.insert(out.end(), {kTokenConstant, 0, kConstantReal, 0});
  uint8_t extended[10];
  DoubleToExtended80(&value, extended);
  out.insert(out.end(), extended, extended + 10);
}

// The head stays zero except for the byte count of the tokens at offset 2 and the rectangle at 8.
// CollectDeclarations reads that count back to know where the tokens end.
std::vector<uint8_t> LineOf(const std::vector<uint8_t>& tokens) {
  std::vector<uint8_t> line(size_t(kCodeLineHeaderSize), 0);
  const int16_t bytes = int16_t(tokens.size());
  std::memcpy(line.data() + 2, &bytes, 2);
  std::memcpy(line.data() + kLineRectAt, kLineRect, sizeof kLineRect);
  line.insert(line.end(), tokens.begin(), tokens.end());
  return line;
}

std::vector<uint8_t> CommentTokens(const std::string& text) {
  const std::string cut = text.substr(0, kMostComment);
  std::vector<uint8_t> out = {kTokenComment, 0, 0, 0, uint8_t(cut.size())};
  out.insert(out.end(), cut.begin(), cut.end());
  if (out.size() % 2) out.push_back(0);
  return out;
}

// The lines of a stored method ('CCQ9' form), each with its head; empty for none.
std::vector<std::vector<uint8_t>> StoredLines(TbHandle code) {
  std::vector<std::vector<uint8_t>> lines;
  if (!code || !*code) return lines;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*code);
  const int32_t size = TbGetHandleSize(code);
  if (size < kMethodCodeLinesOffset) return lines;
  int16_t count;
  std::memcpy(&count, bytes + kMethodCodeCountOffset, 2);
  int32_t at = kMethodCodeLinesOffset;
  // The count may have either sign; StoredForm writes it negative. A length below a head's size or
  // past the end stops the walk, so every line returned has a full head, which CollectDeclarations
  // reads without checking.
  for (int32_t n = 0; n < (count < 0 ? -count : count) && at + 2 <= size; ++n) {
    int16_t length;
    std::memcpy(&length, bytes + at, 2);
    at += 2;
    if (length < kCodeLineHeaderSize || at + length > size) break;
    lines.emplace_back(bytes + at, bytes + at + length);
    at += length;
  }
  return lines;
}

// What the method declares already: variables by name, parameters by method and number.
struct Declared {
  // Names go in through Lower, so a lookup has to lower its name as well.
  std::set<std::string> variables;
  std::set<std::pair<std::string, int16_t>> parameters;
};

Declared CollectDeclarations(const std::vector<std::vector<uint8_t>>& lines) {
  Declared d;
  for (const std::vector<uint8_t>& line : lines) {
    int16_t bytes;
    std::memcpy(&bytes, line.data() + 2, 2);
    const int32_t end = std::min<int32_t>(bytes, int32_t(line.size()) - kCodeLineHeaderSize);
    const uint8_t* tokens = line.data() + kCodeLineHeaderSize;
    // Starts empty on each line, so a parameter counts only when a method name stands before it on
    // the same line, the order BuildDeclarationLine writes.
    std::string method;
    for (int32_t at = 0; at < end;) {
      const uint8_t* t = tokens + at;
      const int32_t size = TokenSize(t, end - at);
      if (size < 0) break;
      if (t[0] == kTokenProcessVariable || t[0] == kTokenInterprocessVariable)
        d.variables.insert(Lower(std::string(reinterpret_cast<const char*>(t + 3), t[2])));
      if (t[0] == kTokenMethod) method = Lower(std::string(reinterpret_cast<const char*>(t + 3), t[2]));
      if (t[0] == kTokenParameter && !method.empty()) {
        int16_t n;
        std::memcpy(&n, t + 2, 2);
        d.parameters.insert({method, n});
      }
      at += size;
    }
  }
  return d;
}

std::vector<uint8_t> StoredForm(const std::vector<std::vector<uint8_t>>& lines) {
  std::vector<uint8_t> out(size_t(kMethodCodeHeadSize), 0);
  // Three lines are stored as -3, the bytes FD FF, and each line then follows its own 16-bit size.
  Word(out, int16_t(-int32_t(lines.size())));
  for (const auto& line : lines) {
    Word(out, int16_t(line.size()));
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

bool Replace(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
  if (TbHandle old = Get1PseudoResource(type, id)) {
    RemovePseudoResource(old);
    TbDisposeHandle(old);
  }
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  if (!h) return false;
  std::memcpy(*h, bytes.data(), bytes.size());
  // Once added, the handle belongs to the resource file; it is disposed here only when adding
  // fails.
  if (AddPseudoResource(h, type, id)) return true;
  TbDisposeHandle(h);
  return false;
}

// A new project method listed under the name: its number, 0 when it could not be listed.
int16_t ListNewMethod(const std::string& name, const std::vector<uint8_t>& code) {
  // The code is stored before the list names it, so the list does not gain an entry whose code
  // could not be saved.
  const int16_t number = UniquePseudoResourceID(kMethodCodeType);
  if (number <= 0 || !Replace(kMethodCodeType, number, code)) return 0;
  std::vector<uint8_t> list;
  if (TbHandle current = Get1PseudoResource(kMethodListType, 0); current && *current)
    list.assign(reinterpret_cast<const uint8_t*>(*current), reinterpret_cast<const uint8_t*>(*current) + TbGetHandleSize(current));
  // The entry as filled here: length byte and name from 0, number at 32, attributes at 34, owner
  // at 38. The other bytes stay zero.
  std::vector<uint8_t> entry(kMethodEntrySize, 0);
  entry[0] = uint8_t(name.size());
  std::memcpy(entry.data() + 1, name.data(), name.size());
  std::memcpy(entry.data() + 32, &number, 2);
  entry[34] = kNewMethodAttributes;
  const int16_t owner = CurrentUserId();
  std::memcpy(entry.data() + kOwnerAt, &owner, 2);
  list.insert(list.end(), entry.begin(), entry.end());
  if (!Replace(kMethodListType, 0, list)) return 0;
  // The names are read again before the design side is told, so that a lookup made from there can
  // find the new method.
  LoadMethodNameList();
  Installed<DesignServices>().projectMethodAdded(number);
  return number;
}

}  // namespace

std::string CompilerMethodName(int32_t index) {
  if (index < 0 || index >= kCompilerMethodCount) return {};
  const auto& kept = CurrentLanguageCoreState().compilerMethodNames[size_t(index)];
  return kept[0] == 0 ? std::string(kDefaultNames[index]) : std::string(reinterpret_cast<const char*>(&kept[1]), kept[0]);
}

void LoadCompilerMethodNames() {
  TbHandle stored = nullptr;
  if (GetStoredResource(kCompilerMethodNamesType, 0, &stored, true) != 0 || !stored) return;
  const int32_t size = TbGetHandleSize(stored);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*stored);
  // Only whole slots are read: 70 bytes give two names, and the methods after them keep the names
  // they had.
  for (int32_t n = 0; n < kCompilerMethodCount && (n + 1) * kCompilerMethodNameSlot <= size; ++n) {
    const uint8_t* slot = bytes + n * kCompilerMethodNameSlot;
    const int32_t length = slot[0] < kMostName ? slot[0] : kMostName;
    auto& kept = CurrentLanguageCoreState().compilerMethodNames[size_t(n)];
    const int32_t fitting = length < int32_t(kept.size()) - 1 ? length : int32_t(kept.size()) - 1;
    kept[0] = uint8_t(fitting);
    std::memcpy(&kept[1], slot + 1, size_t(fitting));
  }
  TbDisposeHandle(stored);
}

// The cut falls on the end of the name: a prefix of 5 and a name of 255 characters lose the last
// 5, which RemoveCompilerPrefix cannot bring back.
std::string AddCompilerPrefix(const std::string& name, const std::string& prefix) { return (prefix + name).substr(0, 255); }

std::string RemoveCompilerPrefix(const std::string& name, const std::string& prefix) {
  return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

// A variable gives command ( length ; name ; 0 ; 0 ), a parameter gives command ( method ; length
// ; parameter ). The length is there only for the two string commands, and its place differs
// between the two forms.
std::vector<uint8_t> BuildDeclarationLine(const uint8_t* pool, int32_t poolSize, const DeclarationRecord& r) {
  std::vector<uint8_t> out;
  if (r.kind != kRecordProcess && r.kind != kRecordInterprocess && r.kind != kRecordParameter) return LineOf(out);
  const bool withLength = r.command == kStringArrayCommand || r.command == kStringCommand;
  out.insert(out.end(), {kTokenCommand, 0});
  Word(out, r.command);
  out.insert(out.end(), {kTokenOpen, 0});
  if (r.kind == kRecordParameter) {
    Named(out, kTokenMethod, PoolName(pool, poolSize, r.methodName, kMostName));
    if (withLength) {
      out.insert(out.end(), {kTokenSeparator, 0});
      RealConstant(out, r.length);
    }
    out.insert(out.end(), {kTokenSeparator, 0});
    out.insert(out.end(), {kTokenParameter, 0});
    Word(out, int16_t(r.nameOrParameter >= 0 ? r.nameOrParameter : -1));
    if (r.nameOrParameter < 0) {
      // A negative parameter number is stored as -1 with a number in braces after it: with
      // dimensions 3 the tokens are parameter -1, open index, 3, close index.
      out.insert(out.end(), {kTokenOpenIndex, 0});
      RealConstant(out, r.dimensions);
      out.insert(out.end(), {kTokenCloseIndex, 0});
    }
  } else {
    if (withLength) {
      RealConstant(out, r.length);
      out.insert(out.end(), {kTokenSeparator, 0});
    }
    Named(out, r.kind == kRecordProcess ? kTokenProcessVariable : kTokenInterprocessVariable,
          PoolName(pool, poolSize, r.nameOrParameter, kMostName));
    // One zero size for each dimension: 2 adds two of them, and 0, a plain variable, adds none.
    for (int d = 0; d < r.dimensions; ++d) {
      out.insert(out.end(), {kTokenSeparator, 0});
      RealConstant(out, 0);
    }
  }
  out.insert(out.end(), {kTokenClose, 0});
  return LineOf(out);
}

bool WriteDeclarations(const uint8_t* records, int32_t count, const uint8_t* pool, int32_t poolSize, int32_t index) {
  if (count < 1 || index < 0 || index >= kCompilerMethodCount || !records) return false;
  const std::string name = CompilerMethodName(index);
  unsigned char pname[32];
  pname[0] = uint8_t(name.size());
  std::memcpy(pname + 1, name.data(), name.size());
  LoadMethodNameList();
  const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), pname, true);
  // Zero stands for a method that does not exist yet; the later tests of number choose between
  // changing a method and making one.
  const int16_t number = position > 0 ? ProjectMethodAt(position).number : int16_t(0);
  // A method a component protects is not the database's to change.
  if (number && Installed<PluginServices>().hidesMethodCode(number)) {
    CompilerAlert(kCompilerMessageMethodInComponent);
    return false;
  }
  std::vector<std::vector<uint8_t>> lines = number ? StoredLines(Get1PseudoResource(kMethodCodeType, number))
                                                   : std::vector<std::vector<uint8_t>>{};
  const Declared declared = CollectDeclarations(lines);
  const bool parameters = index == kCompilerParametersMethod;
  int32_t lastMethod = -1;
  for (int32_t i = 0; i < count; ++i) {
    DeclarationRecord r;
    // Records lie 14 bytes apart, while alignment usually pads the struct to 16, so the fields are
    // copied one by one from their offsets. The record at index 2 starts at byte 28; the 64-bit
    // product keeps a large count from wrapping.
    const uint8_t* at = records + int64_t(i) * kDeclarationRecordSize;
    std::memcpy(&r.nameOrParameter, at, 4);
    std::memcpy(&r.methodName, at + 4, 4);
    std::memcpy(&r.command, at + 8, 2);
    std::memcpy(&r.length, at + 10, 2);
    r.kind = at[12];
    r.dimensions = at[13];
    if (r.kind == kRecordParameter) {
      const std::string method = PoolName(pool, poolSize, r.methodName, kMostName);
      if (declared.parameters.count({Lower(method), int16_t(r.nameOrParameter)})) continue;
      // The first parameter written for a method gets an empty line and a comment with the
      // method's name above it. Methods are told apart by their pool offset, so the records of one
      // method have to be adjacent to share a heading. Records skipped above add no heading.
      if (parameters && r.methodName != lastMethod) {
        lines.push_back(LineOf({}));
        lines.push_back(LineOf(CommentTokens(method)));
        lastMethod = r.methodName;
      }
    } else if (r.kind == kRecordProcess || r.kind == kRecordInterprocess) {
      if (declared.variables.count(Lower(PoolName(pool, poolSize, r.nameOrParameter, kMostName)))) continue;
    }
    lines.push_back(BuildDeclarationLine(pool, poolSize, r));
  }
  const std::vector<uint8_t> code = StoredForm(lines);
  // An editor showing the method would keep its own lines over these.
  const bool open = number && Installed<MethodEditorServices>().isObjectOpenInEditor(number);
  if (open) CompilerAlert(kCompilerMessageMethodBusy);
  const bool written = !open && (number ? Replace(kMethodCodeType, number, code) : ListNewMethod(name, code) != 0);
  if (written) UpdatePseudoResFile(CurPseudoResFile());
  compiled_state::MarkStructureChangedIfCompiler();
  return written;
}
