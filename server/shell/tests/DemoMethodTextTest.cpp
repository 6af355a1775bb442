// The demo's methods as a designer sees them: every stored line written back as text is the line the
// demo was written with, and reads back to the same tokens; a table or field renamed in the structure
// shows under its new name in the text at once, the stored lines untouched.
#include <cstring>
#include <string>
#include <vector>

#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/LineStream.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTextConversion.h"
#include "server/shell/DemoDatabase.h"
#include "server/shell/DemoMethodTexts.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kCustomers = 1;
constexpr int32_t kTableNameEntry = 32;  // a length-prefixed name in 32 bytes

void SetName(char* entry, const char* name) {
  entry[0] = char(std::strlen(name));
  std::memcpy(entry + 1, name, std::strlen(name));
}

// The token bytes of each stored line of the method's code.
std::vector<std::vector<uint8_t>> StoredLines(int16_t number) {
  std::vector<std::vector<uint8_t>> lines;
  TbHandle code = GetPseudoResource(kMethodCodeType, number, true);
  if (!code || !*code) return lines;
  const int32_t size = TbGetHandleSize(code);
  if (size < kMethodCodeHeadSize + 2) return lines;
  int16_t count = 0;
  std::memcpy(&count, *code + kMethodCodeHeadSize, 2);
  int32_t at = kMethodCodeHeadSize + 2;
  for (int i = 0; i < -count && at + 2 <= size; ++i) {
    int16_t length = 0;
    std::memcpy(&length, *code + at, 2);
    at += 2;
    if (length < 0 || at + length > size) break;
    lines.emplace_back(*code + at, *code + at + length);
    at += length;
  }
  return lines;
}

TbHandle Handle(const std::vector<uint8_t>& bytes) {
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::string TextOf(const std::vector<uint8_t>& line) {
  TbHandle h = Handle(line);
  CTokens2Text writer(h, nullptr);
  VSharedUniString styled;
  writer.GetText(styled);
  TbDisposeHandle(h);
  return TbUtf16ToUtf8(PlainText(styled));
}

// The token bytes of the text, as the editor stores a line.
std::vector<uint8_t> TokensOf(const std::string& utf8) {
  const std::u16string u = TbUtf8ToUtf16(utf8);
  CParser parser;
  parser.Parse(nullptr, VSharedUniString(u.data(), int32_t(u.size())), false, nullptr);
  TbHandle s = parser.Stream();
  return std::vector<uint8_t>(*s + kLineHeadSize, *s + kLineHeadSize + LineUsed(s));
}

std::vector<uint8_t> TokenBytes(const std::vector<uint8_t>& line) {
  if (line.size() < size_t(kLineHeadSize)) return {};
  int16_t used = 0;
  std::memcpy(&used, line.data() + 2, 2);
  return std::vector<uint8_t>(line.begin() + kLineHeadSize, line.begin() + kLineHeadSize + used);
}

// The normal form spaces the logical operators with non-breaking spaces and ends a keyword line with
// a space; apart from those a line reads back as it was typed.
std::string Loose(std::string text) {
  for (size_t at = text.find("\xC2\xA0"); at != std::string::npos; at = text.find("\xC2\xA0")) text.erase(at, 2);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<uint8_t> TokensAsLine(const std::vector<uint8_t>& tokens) {
  std::vector<uint8_t> line(size_t(kLineHeadSize), 0);
  const int16_t used = int16_t(tokens.size());
  std::memcpy(line.data() + 2, &used, 2);
  line.insert(line.end(), tokens.begin(), tokens.end());
  return line;
}

}  // namespace

class DemoMethodText : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    ASSERT_EQ(CreateDatabase(SpecOf("Demo.Q9B"), true), 0);
    ASSERT_EQ(FillDemoDatabase(), 0);
    LoadMethodNameList();
  }

  static int16_t NumberOf(const char* name) {
    unsigned char p[32];
    CStringToPString(name, p, sizeof p);
    const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), p, true);
    return position ? ProjectMethodAt(position).number : 0;
  }
};

TEST_F(DemoMethodText, EveryLineReadsBackAsItWasWrittenAndToTheSameTokens) {
  int lines = 0;
  for (const DemoMethod& m : DemoMethods()) {
    const int16_t number = NumberOf(m.name);
    ASSERT_GT(number, 0) << m.name;
    const std::vector<std::vector<uint8_t>> stored = StoredLines(number);
    ASSERT_EQ(stored.size(), m.lines.size()) << m.name;
    size_t i = 0;
    for (const char* source : m.lines) {
      const std::string text = TextOf(stored[i]);
      EXPECT_EQ(Loose(text), Loose(source)) << m.name << " line " << i + 1 << ": " << text;
      EXPECT_EQ(TextOf(TokensAsLine(TokensOf(text))), text) << "the normal form is its own normal form";
      EXPECT_EQ(TokensOf(text), TokenBytes(stored[i])) << m.name << " line " << i + 1 << ": " << text;
      ++i, ++lines;
    }
  }
  EXPECT_GT(lines, 30);
}

TEST_F(DemoMethodText, ARenamedTableAndFieldShowInTheTextAtOnce) {
  const int16_t number = NumberOf("FindCustomer");
  ASSERT_GT(number, 0);
  std::vector<uint8_t> query;
  for (const std::vector<uint8_t>& line : StoredLines(number))
    if (TextOf(line).find("[Customers]Name") != std::string::npos) query = line;
  ASSERT_FALSE(query.empty());
  const std::string before = TextOf(query);

  // As the structure editor renames them: the table names resource and the table's descriptor.
  TbHandle names = GetPseudoResource(kTableNamesType, 0, true);
  ASSERT_NE(names, nullptr);
  ASSERT_GE(TbGetHandleSize(names), kTableNameEntry * kCustomers);
  SetName(*names + kTableNameEntry * (kCustomers - 1), "Clients");
  ChangedPseudoResource(names);
  TbHandle descriptor = TableDescriptor(kCustomers);
  ASSERT_NE(descriptor, nullptr);
  int16_t field = 0;
  unsigned char name[32];
  for (int16_t f = 1; f <= DescriptorFieldCount(descriptor) && field == 0; ++f) {
    DescriptorFieldName(descriptor, f, name);
    if (std::string(reinterpret_cast<char*>(name + 1), name[0]) == "Name") field = f;
  }
  ASSERT_GT(field, 0);
  SetName(*descriptor + kTableDescriptorHeadSize + kFieldEntrySize * (field - 1), "FullName");
  NoteDescriptorChange();
  const std::string after = TextOf(query);
  std::string expected = before;
  for (size_t at = expected.find("[Customers]"); at != std::string::npos; at = expected.find("[Customers]"))
    expected.replace(at, 11, "[Clients]");
  for (size_t at = expected.find("]Name"); at != std::string::npos; at = expected.find("]Name"))
    expected.replace(at, 5, "]FullName");
  EXPECT_EQ(after, expected);
  EXPECT_EQ(TokensOf(after), TokenBytes(query)) << "the new names read back to the stored tokens";
}
