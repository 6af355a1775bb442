// CompilerLibrary: "Q9 Compiler.dll", the compiler the programs load by name. Its one entry takes
// the program's call-back and answers the compiler. A request reads every project method of the
// structure through the call-back, checks them (structure, names, the types of variables and
// parameters), reports each problem at its line, and, for a full compile without errors, stores the
// native code of the methods it serves ('MX64' 0 and 1) and the variable and method tables the
// program reads to know that the structure holds compiled code ('VART' 0 and 1, 'CRCM' 0).
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/host/CompilerLibraryInterface.h"
#include "platform/libraries/compiler/MethodSyntax.h"
#include "platform/libraries/compiler/NativeCode.h"

namespace {

constexpr uint32_t FourCC(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}
constexpr uint32_t kMethodList = FourCC("TPQ9");
constexpr uint32_t kMethodCode = FourCC("CCQ9");
constexpr uint32_t kVariableTable = FourCC("VART");
constexpr uint32_t kMethodOrder = FourCC("CRCM");
constexpr uint32_t kCommandSyntax = FourCC("SYNT");
constexpr int32_t kVariableTableHead = 32;
// The declarations request (key 5) and the record the program's compiler methods take.
constexpr int32_t kDeclarationsKey = 5;
constexpr int32_t kDeclarationRecord = 14;
constexpr uint8_t kParameterRecord = 3;
constexpr int32_t kParametersMethod = 4;

// The declaring command of a type the native code holds as such, 0 for a type left to the values.
int16_t DeclaringCommand(q9c::Ty t) {
  switch (t) {
    case q9c::Ty::kReal: return 285;
    case q9c::Ty::kLong: return 283;
    case q9c::Ty::kText: return 284;
    case q9c::Ty::kBoolean: return 305;
    default: return 0;
  }
}

// Whether the method gives $0 a value somewhere (its result is then declared with the parameters).
bool AssignsResult(const std::vector<q9c::Stmt>& body) {
  for (const q9c::Stmt& s : body) {
    if (s.kind == q9c::Stmt::kAssign && s.target.kind == q9c::Expr::kParameter && s.target.number == 0) return true;
    if (AssignsResult(s.body) || AssignsResult(s.otherwise)) return true;
    for (const auto& branch : s.branches)
      if (AssignsResult(branch.second)) return true;
  }
  return false;
}
bool ResultIsSet(const q9c::Method& m) { return AssignsResult(m.body); }

// The settings: keys 1 to 15 with the defaults the program gives them; the stored form is the
// fifteen values, big-endian.
class Options final : public ICompilerOptions {
 public:
  void Retain() override { ++fReferences; }
  void Release() override {
    if (--fReferences == 0) delete this;
  }
  void Unused2() override {}
  void Load(const void* data, int32_t size) override {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (int32_t k = 0; k < kCompilerKeyCount && (k + 1) * 4 <= size; ++k)
      fValues[k] = int32_t(uint32_t(bytes[4 * k]) << 24 | uint32_t(bytes[4 * k + 1]) << 16 |
                           uint32_t(bytes[4 * k + 2]) << 8 | bytes[4 * k + 3]);
  }
  void Save(void* buffer, int32_t* size) override {
    const int32_t needed = kCompilerKeyCount * 4;
    if (buffer && *size >= needed) {
      uint8_t* out = static_cast<uint8_t*>(buffer);
      for (int32_t k = 0; k < kCompilerKeyCount; ++k)
        for (int b = 0; b < 4; ++b) out[4 * k + b] = uint8_t(uint32_t(fValues[k]) >> (24 - 8 * b));
    }
    *size = needed;
  }
  int32_t Get(int32_t key) override { return key >= 1 && key <= kCompilerKeyCount ? fValues[key - 1] : 0; }
  void Set(int32_t key, int32_t value) override {
    if (key >= 1 && key <= kCompilerKeyCount) fValues[key - 1] = value;
  }

 private:
  int32_t fReferences = 1;
  int32_t fValues[kCompilerKeyCount] = {0, 0, 0, 2, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0};
};

class Compiler final : public ICompiler {
 public:
  explicit Compiler(IQ9CtoQ9* callBack) : fCallBack(callBack) {}

  void ReleaseCompiler() override { delete this; }
  int32_t ReceiveData(int32_t size, const void* data) override {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    fReceived.assign(bytes, bytes + (size > 0 ? size : 0));
    return 1;
  }
  void Unused2() override {}
  ICompilerOptions* NewOptions() override { return new Options; }
  uint8_t Compile(ICompilerOptions* options) override;
  void DeclarePluginCommand(const void*, const unsigned char*, int16_t, int16_t, int32_t, int16_t, void*) override {}
  void DeclareVariable(const void*, int16_t, int16_t, int16_t, const void*) override {}
  void DeclareComponent(const unsigned char*, int32_t, const void*, int32_t, const void*) override {}
  void DeclareVariableResource(const void*, int32_t) override {}
  void DeclareObjectVariable(void*, const unsigned char*, uint8_t, int16_t, int16_t, int16_t) override {}

 private:
  bool Fetch(uint32_t type, int16_t id) {
    fReceived.clear();
    return fCallBack->GetStructureResource(type, id) != 0;
  }
  void Report(const q9c::Method& m, const q9c::Problem& p) {
    fCallBack->AddCompilerError(m.number, p.line, m.name.c_str(), p.message.data(), int32_t(p.message.size()),
                                p.isError ? 1 : 0, 0, 0);
  }
  bool Store(uint32_t type, int16_t id, const std::vector<uint8_t>& bytes) {
    return fCallBack->PutStructureResource(type, id, bytes.data(), int32_t(bytes.size())) == 0;
  }
  bool StoreCompiledCode(const std::vector<q9c::Method>& methods, bool rangeChecking);
  void WriteParameterDeclarations(const std::vector<q9c::Method>& methods);

  IQ9CtoQ9* fCallBack;
  std::vector<uint8_t> fReceived;
};

void Word(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int b = bytes - 1; b >= 0; --b) out.push_back(uint8_t(v >> (8 * b)));
}

uint8_t NativeKind(q9c::Ty t) {
  switch (t) {
    case q9c::Ty::kReal: return kNativeKindReal;
    case q9c::Ty::kLong: return kNativeKindLong;
    case q9c::Ty::kBoolean: return kNativeKindBoolean;
    default: return kNativeKindValue;
  }
}

bool Compiler::StoreCompiledCode(const std::vector<q9c::Method>& methods, bool rangeChecking) {
  std::string error;
  std::vector<uint8_t> object = q9c::GenerateNativeCode(methods, rangeChecking, &error);
  if (object.empty()) {
    const std::string text = "no native code: " + error;
    fCallBack->AddCompilerError(-1, -1, "", text.data(), int32_t(text.size()), 1, 0, 0);
    return false;
  }
  // The directory, big-endian as the structure's resources are.
  std::vector<uint8_t> directory;
  Word(directory, kNativeDirectoryMagic, 4);
  Word(directory, kNativeDirectoryVersion, 2);
  int32_t count = 0;
  for (const q9c::Method& m : methods) count += m.native ? 1 : 0;
  Word(directory, uint32_t(count), 4);
  Word(directory, rangeChecking ? 1 : 0, 2);
  Word(directory, 0, 4);
  std::vector<uint8_t> order;
  for (const q9c::Method& m : methods) {
    Word(order, uint16_t(m.number), 2);
    if (!m.native) continue;
    Word(directory, uint16_t(m.number), 2);
    directory.push_back(uint8_t(m.params.size() - 1));
    directory.push_back(NativeKind(m.params[0]));
    for (size_t k = 1; k <= 4; ++k) directory.push_back(k < m.params.size() ? NativeKind(m.params[k]) : 0);
  }
  std::vector<uint8_t> noVariables(kVariableTableHead, 0);
  return Store(kNativeCodeType, kNativeDirectoryId, directory) && Store(kNativeCodeType, kNativeObjectId, object) &&
         Store(kVariableTable, 0, noVariables) && Store(kVariableTable, 1, noVariables) &&
         Store(kMethodOrder, 0, order);
}

// The parameters' types as declarations of the compiler method of parameters: one 14-byte record
// (host order) per typed parameter and result, the methods' names in a pool beside them.
void Compiler::WriteParameterDeclarations(const std::vector<q9c::Method>& methods) {
  std::vector<uint8_t> records, pool;
  int32_t count = 0;
  for (const q9c::Method& m : methods) {
    if (!m.native) continue;
    const int32_t name = int32_t(pool.size());
    bool named = false;
    for (size_t n = 0; n < m.params.size(); ++n) {
      const int16_t command = DeclaringCommand(m.params[n]);
      if (command == 0 || (n == 0 && m.declaredParams.count(0) == 0 && !ResultIsSet(m))) continue;
      if (!named) {
        pool.push_back(uint8_t(m.name.size()));
        pool.insert(pool.end(), m.name.begin(), m.name.end());
        named = true;
      }
      const int32_t number = int32_t(n);
      const int16_t length = 0;
      uint8_t record[kDeclarationRecord] = {0};
      std::memcpy(record, &number, 4);
      std::memcpy(record + 4, &name, 4);
      std::memcpy(record + 8, &command, 2);
      std::memcpy(record + 10, &length, 2);
      record[12] = kParameterRecord;
      records.insert(records.end(), record, record + kDeclarationRecord);
      ++count;
    }
  }
  if (count > 0) fCallBack->WriteDeclarations(records.data(), count, pool.data(), int32_t(pool.size()), kParametersMethod);
}

uint8_t Compiler::Compile(ICompilerOptions* options) {
  const bool full = options->Get(kCompilerKeyFullCompile) != 0 || options->Get(kCompilerKeyCompileBoth) != 0;
  fCallBack->SetCompileStep(1, "Reading the methods");
  if (!Fetch(kMethodList, 0)) return 0;
  const std::vector<uint8_t> list = fReceived;
  std::vector<q9c::Method> methods;
  std::map<std::string, int16_t> names;
  for (size_t at = 0; at + q9c::kMethodEntrySize <= list.size(); at += q9c::kMethodEntrySize) {
    q9c::Method m;
    const uint8_t length = list[at] > 31 ? 31 : list[at];
    m.name.assign(reinterpret_cast<const char*>(&list[at + 1]), length);
    std::memcpy(&m.number, &list[at + q9c::kMethodNumberOffset], 2);
    std::string lower = m.name;
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    names[lower] = m.number;
    methods.push_back(std::move(m));
  }
  // The commands' syntax the interpreter parses their calls by: without it every command line runs
  // interpreted.
  q9c::CommandShapes commands;
  fReceived.clear();
  if (fCallBack->GetProgramResource(kCommandSyntax, 0) != 0) commands = q9c::CommandShapes(fReceived);
  int32_t done = 0;
  for (q9c::Method& m : methods) {
    if (!fCallBack->ShouldContinueCompile()) return 0;
    fCallBack->SetCompileProgress(done++, int32_t(methods.size()), 0, 0, m.name.c_str(), 0, 0);
    if (Fetch(kMethodCode, m.number)) q9c::ReadMethod(fReceived, m, names, commands);
  }
  fCallBack->SetCompileStep(2, "Typing the variables");
  q9c::InferTypes(methods);
  bool errors = false;
  for (const q9c::Method& m : methods) {
    for (const q9c::Problem& p : m.problems) {
      Report(m, p);
      errors = errors || p.isError;
    }
    if (!m.native && m.keptAt > 0)
      Report(m, {m.keptAt, "runs interpreted: " + m.keptBecause + " is not compiled", false});
  }
  fCallBack->SetCompileProgress(done, int32_t(methods.size()), 0, 0, "", 0, 0);
  if (!errors && options->Get(kDeclarationsKey) == 1) {
    fCallBack->SetCompileStep(3, "Writing the declarations");
    WriteParameterDeclarations(methods);
    return 1;
  }
  if (errors || !full) return errors ? 0 : 1;
  if (!fCallBack->ShouldContinueCompile()) return 0;
  fCallBack->SetCompileStep(3, "Generating the native code");
  return StoreCompiledCode(methods, options->Get(kCompilerKeyRangeChecking) != 0) ? 1 : 0;
}

}  // namespace

// The entry's name without the standard-call decoration, which this platform's symbols cannot carry.
extern "C" __attribute__((visibility("default"))) ICompiler* _Q9C_Init(IQ9CtoQ9* callBack) {
  return callBack ? new Compiler(callBack) : nullptr;
}
