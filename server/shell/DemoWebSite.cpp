// DemoWebSite: the methods are written as text and tokenised by the method editor's tokeniser, one
// line each, into the stored form of structured code; the files of the folder are written once and
// never replace files that are there.
#include "server/shell/DemoWebSite.h"

#include <algorithm>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "language/core/MethodCode.h"
#include "server/shell/DemoMethodTexts.h"
#include "language/core/MethodLookup.h"
#include "language/core/StoredResources.h"
#include "language/core/StructureCache.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineCodes.h"
#include "services/web/WebCodes.h"
#include "services/web/WebSettings.h"
#include "services/xml/PublishedMethods.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"

namespace {

// The stored description of the web service: its text parameter and its text result.
bool DescribeWelcome() {
  ProcInfoCell cell(4, "Welcome");
  ProcInfoArgument* who = cell.AddArgument();
  who->SetArgumentName("who");
  who->SetArgumentVariable("$1");
  who->type = kLangText;
  ProcInfoArgument* result = cell.AddArgument();
  result->SetArgumentVariable("$0");
  result->direction = 1;
  result->type = kLangText;
  const std::vector<uint8_t> bytes = cell.SerializeArguments();
  return WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), kArgumentDescriptionType, 4, 0);
}

constexpr char kIndexPage[] =
    "<!DOCTYPE html>\r\n<HTML>\r\n<HEAD><TITLE>Demo customers</TITLE></HEAD>\r\n<BODY>\r\n"
    "<H1>Customers</H1>\r\n<!--Q9ACTION/SelectCustomers-->\r\n"
    "<TABLE id=\"customers\" border=\"1\">\r\n<TR><TH>ID</TH><TH>Name</TH><TH>City</TH></TR>\r\n"
    "<!--Q9LOOP [Customers]--><TR class=\"customer\"><TD><!--Q9VAR [Customers]ID--></TD>"
    "<TD><!--Q9VAR [Customers]Name--></TD><TD><!--Q9VAR [Customers]City--></TD></TR>\r\n<!--Q9ENDLOOP-->"
    "</TABLE>\r\n<P><A id=\"run\" href=\"/Q9ACTION/Hello/from-a-link\">Run a method</A></P>\r\n"
    "<FORM id=\"greet\" method=\"POST\" action=\"/Q9ACTION/Greet\">\r\n"
    "<INPUT id=\"name\" name=\"vName\" type=\"text\"><INPUT id=\"send\" type=\"submit\" value=\"Greet\">\r\n</FORM>\r\n"
    "</BODY>\r\n</HTML>\r\n";

void WordInto(std::vector<uint8_t>& out, int v) {
  const int16_t w = int16_t(v);
  const auto* b = reinterpret_cast<const uint8_t*>(&w);
  out.insert(out.end(), b, b + 2);
}

bool TokeniseMethod(const DemoMethod& m, std::vector<uint8_t>* code) {
  *code = std::vector<uint8_t>(kMethodCodeHeadSize, 0);
  WordInto(*code, -int(m.lines.size()));
  for (const char* text : m.lines) {
    const size_t n = std::strlen(text);
    TbHandle source = NewMemHandle(int32_t(n));
    if (!source) return false;
    std::memcpy(*source, text, n);
    TbHandle line = nullptr;
    const int16_t err = Installed<TokeniserServices>().tokenise(nullptr, &line, source, int32_t(n), 0);
    TbDisposeHandle(source);
    if (err != 0 || !line) return false;
    const int32_t size = TbGetHandleSize(line);
    WordInto(*code, size);
    code->insert(code->end(), *line, *line + size);
    TbDisposeHandle(line);
  }
  return true;
}

int16_t AddMethods() {
  // The tokeniser finds "[Customers]" among the structure's table names, which the tables just
  // defined have not yet put in memory.
  ReadStructureProperties();
  LoadMethodNameList();
  const TbHandle stored = ProjectMethodList();
  const int16_t count = ProjectMethodCount();
  std::vector<uint8_t> list;
  if (stored) list.assign(*stored, *stored + int32_t(count) * kMethodEntrySize);
  const bool fresh = count == 0;
  int16_t next = 1;
  for (int16_t i = 1; i <= count; ++i) next = std::max<int16_t>(next, int16_t(ProjectMethodNumberAt(i) + 1));
  // Found by name before anything is written, while the list is the one read.
  std::vector<const DemoMethod*> missing;
  for (const DemoMethod& m : DemoMethods()) {
    unsigned char name[32];
    CStringToPString(m.name, name, sizeof name);
    if (FindMethodByName(stored, count, name, true) == 0) missing.push_back(&m);
  }
  if (missing.empty()) return 0;
  for (const DemoMethod* method : missing) {
    const DemoMethod& m = *method;
    const int16_t number = fresh ? m.number : next++;
    std::vector<uint8_t> code;
    if (!TokeniseMethod(m, &code)) return kEngineNoMemory;
    if (!WriteNewPseudoResource(code.data(), int32_t(code.size()), kMethodCodeType, number, 0)) return kEngineNoMemory;
    std::vector<uint8_t> entry(kMethodEntrySize, 0);
    entry[0] = uint8_t(std::strlen(m.name));
    std::memcpy(entry.data() + 1, m.name, entry[0]);
    std::memcpy(entry.data() + 32, &number, 2);
    entry[34] = m.attributes;
    list.insert(list.end(), entry.begin(), entry.end());
  }
  // The code is written first: a demo stopped half-way lists no method without its code.
  if (!WriteNewPseudoResource(list.data(), int32_t(list.size()), kMethodListType, 0, 0)) return kEngineNoMemory;
  if (fresh && !DescribeWelcome()) return kEngineNoMemory;
  LoadMethodNameList();
  return 0;
}

void WriteOnce(const std::string& path, const char* text) {
  if (FILE* f = std::fopen(path.c_str(), "wx")) {
    std::fwrite(text, 1, std::strlen(text), f);
    std::fclose(f);
  }
}

}  // namespace

int16_t AddDemoWebSite() {
  WriteResourceLong(kSettingAutoStart, -1, 1);
  WriteResourceLong(kSettingPort, -1, kDemoWebPort);
  // Like its clients, the demo's web server serves this machine only: its methods run unchecked.
  WriteResourceLong(kSettingListenAddress, -1, kDemoWebAddress);
  WriteResourceLong(kSettingLog, -1, 1);
  WriteResourceLong(kSettingPageCacheOn, -1, 1);
  const std::string folder = GetDefaultFolder() + "/WebFolder";
  mkdir(folder.c_str(), 0755);
  WriteOnce(folder + "/index.html", kIndexPage);
  WriteOnce(folder + "/hello.txt", "Hello from the demo's web folder.\n");
  return AddMethods();
}

int16_t AddMissingDemoMethods() { return AddMethods(); }
