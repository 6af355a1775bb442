/*
 * Reads a WSDL document over HTTP or from a file, analyses it and lists its services with their
 * operations. Choosing an operation fills the entries and three parallel lists, where one line
 * number stands for the same parameter's name, type and direction. Events come in through
 * ObjectClicked, which starts discovery, selection, editing or generation. Discovery has to come
 * before selection, because the row references are positions in the definition held by fAnalysis,
 * and fOperation points into that definition and must be dropped with it. The proxy is generated
 * from the entries and lists as they then stand, with fOperation adding the operation's name,
 * style and input element.
 */
#include "services/xml/SoapWizard.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "design/methods/MethodTexts.h"
#include "platform/porting/TbFileNames.h"
#include "design/structure/MethodFromText.h"
#include "services/web/WebSettings.h"
#include "services/xml/HttpClient.h"
#include "services/xml/WebServiceTexts.h"
#include "services/xml/XmlDocuments.h"
#include "services/xml/XmlState.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/Utf8Conversion.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr char kFormName[] = "SoapWizard";
constexpr char kServicesList[] = "hlSoapWebServiceDetails";
constexpr char kNamesList[] = "hlSoapParamNameList";
constexpr char kTypesList[] = "hlSoapParamTypeList";
constexpr char kDirectionsList[] = "hlSoapParamInOutList";
constexpr char kDetails[] = "saSoapMethoddetails";
constexpr char kThermometer[] = "Stat_vThermometer";
constexpr char kStatus[] = "Stat_vStatus";
// These kinds are handed over when rows are appended. ShowSelection does not look at them: it
// tells a service from an operation by the row's reference.
constexpr int16_t kServiceKind = 1;
constexpr int16_t kOperationKind = 2;
constexpr int16_t kParameterKind = 3;
constexpr int16_t kListTextLimit = 255;
// A status of 300 lies outside this range and is reported by its status line, like other answers
// that are not 200.
constexpr int32_t kHttpRedirectFirst = 301;
constexpr int32_t kHttpRedirectLast = 399;

// The status messages of kinds 1 to 6.
constexpr int16_t kStatusMessages[] = {20, 22, 23, 25, 21, 24};

// The dialogs' texts are Mac Roman, the documents' UTF-8.
std::string MacFromUtf8(const std::string& text) {
  // UTF-8 never needs more UTF-16 units than it has bytes (a four-byte sequence gives two units),
  // so this room is enough. The extra unit keeps the buffer from being empty for an empty text.
  std::u16string units(text.size() + 1, u'\0');
  int32_t read = 0, written = 0;
  Utf8ToUtf16(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), &read, units.data(),
              int32_t(units.size()), &written);
  std::string out;
  for (int32_t i = 0; i < written; ++i) out += char(UnicodeToMac(units[size_t(i)]));
  return out;
}

std::string ItemText(HierItem item) {
  unsigned char text[256];
  GetHierListItemText(item, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The caller owns the list and gives it back through FreeList.
HierList* NewList() {
  auto* list = new HierList;
  InitHierList(list, false, kListTextLimit);
  list->displayMode = 1;
  return list;
}

// The pointer is taken by reference and set to null, so a second call on the same field does
// nothing. The list's contents are disposed of before the object itself is deleted.
void FreeList(HierList*& list) {
  if (!list) return;
  DisposeHierList(list);
  delete list;
  list = nullptr;
}

// The reference is the row's number when it was appended. It is not renumbered after a deletion,
// and the parameter code finds its rows by line instead.
void AppendRow(HierList* list, const std::string& text, int32_t row) {
  unsigned char name[256];
  ToPString(text, name);
  if (HierItem item = AppendHierListTopItem(list, name, kParameterKind)) SetHierListItemReference(item, row);
}

// The selected line of a flat list, 0 for none.
int32_t SelectedLine(HierList* list) {
  if (!list) return 0;
  UpdateHierListLines(list);
  HierItem item = GetHierListSelectedItem(list);
  return item ? GetHierListItemLine(list, item) : 0;
}

void SelectLine(HierList* list, int32_t line) {
  if (!list) return;
  UpdateHierListLines(list);
  if (HierItem item = GetHierListLineItem(list, line)) SelectHierListItem(list, item, false, nullptr);
  MarkHierListChanged(list);
}

}  // namespace

ASOAPWizardWindow::ASOAPWizardWindow() : VDialQ9(nullptr, kFormName, true) {
  SetWindowType(1, true, false, true);
  // Registered from construction on, so that OpenSoapWizard finds this window instead of making a
  // second one.
  CurrentXmlState().soapWizard = this;
}

ASOAPWizardWindow::~ASOAPWizardWindow() {
  FreeList(fServices);
  FreeList(fNames);
  FreeList(fTypes);
  FreeList(fDirections);
  // Cleared only while it still names this window, so the registration of another one is left
  // alone.
  if (CurrentXmlState().soapWizard == this) CurrentXmlState().soapWizard = nullptr;
}

bool ASOAPWizardWindow::AfterOpen() {
  for (HierList** list : {&fServices, &fNames, &fTypes, &fDirections}) {
    // Lists from an earlier opening are freed first, so a repeated call does not leak them.
    FreeList(*list);
    *list = NewList();
  }
  // The dialog objects get only references to the lists; the window keeps the lists themselves and
  // frees them in its destructor.
  SetVariableLong(kServicesList, int32_t(HierListReference(fServices)));
  SetVariableLong(kNamesList, int32_t(HierListReference(fNames)));
  SetVariableLong(kTypesList, int32_t(HierListReference(fTypes)));
  SetVariableLong(kDirectionsList, int32_t(HierListReference(fDirections)));
  // Both buttons wait for something to act on: "bCreateUse" for a selected operation, "bDelete"
  // for a parameter row.
  EnableObject("bCreateUse", false);
  EnableObject("bDelete", false);
  SetVariableLongText(kDetails, std::string());
  // Two names differ only in the case of one letter: "vSoapUrL" is the array of recent addresses,
  // "vSoapURL" the entry with the current one.
  SetTextArray("vSoapUrL", CurrentXmlState().recentWsdlAddresses);
  for (const char* name : {kStatus, kThermometer}) SetObjectVisible(name, false);
  return true;
}

void ASOAPWizardWindow::CleanUp() {
  // fOperation points into the definition the analysis owns, so it must not outlive it.
  fOperation = nullptr;
  fAnalysis.reset();
}

// Kind and value work independently, and one out of range leaves its object as it was.
// ShowStatus(3, -1) changes only the message, ShowStatus(0, 40) only the thermometer. Kind 5 takes
// the fifth entry of kStatusMessages, message 21.
void ASOAPWizardWindow::ShowStatus(int16_t kind, int16_t value) {
  if (value >= 0 && value <= 100) SetVariableLong(kThermometer, value);
  if (kind >= 1 && kind <= 6) SetVariableText(kStatus, WebServiceText(kWebServiceStatusTexts, kStatusMessages[kind - 1]));
  InvalidateObject(kThermometer);
  InvalidateObject(kStatus);
}

void WizardProgressCallback(ASOAPWizardWindow* wizard, int16_t kind, int16_t percent) {
  if (wizard) wizard->ShowStatus(kind, percent);
}

void ASOAPWizardWindow::RememberAddress(const std::string& address) {
  std::vector<std::string>& recent = CurrentXmlState().recentWsdlAddresses;
  // An address already known keeps its place. A new one goes to the front, and beyond 15 entries
  // the last is dropped.
  if (std::find(recent.begin(), recent.end(), address) == recent.end()) {
    recent.insert(recent.begin(), address);
    if (recent.size() > size_t(kMostRecentWsdlAddresses)) recent.resize(size_t(kMostRecentWsdlAddresses));
  }
  SetTextArray("vSoapUrL", recent);
}

// Returns true only with the document in `bytes`. Each failure has shown its alert before false
// comes back, so the caller only has to tidy up.
bool ASOAPWizardWindow::ReadDocument(const std::string& address, std::string* bytes) {
  static constexpr char kFileScheme[] = "file://";
  // sizeof counts the closing zero byte, hence 8 - 1 = 7 characters to compare and to cut off.
  constexpr size_t kSchemeLength = sizeof kFileScheme - 1;
  if (address.compare(0, kSchemeLength, kFileScheme) == 0) {
    ShowStatus(5, 15);
    // The address is Mac Roman like the other dialog texts, while the path for the file system is
    // built in UTF-8.
    const std::string path = TbMacRomanToUtf8(address.substr(kSchemeLength));
    std::ifstream in(path, std::ios::binary);
    struct stat info {};
    // A path that opens may still be no regular file, a folder for instance, so the mode is
    // checked as well. The size is tested before anything is read into memory; a file of exactly
    // kMostXmlBytes is still accepted.
    if (!in || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMostXmlBytes) {
      ShowWebServiceAlert(WebServiceText(kWebServiceErrorTexts, kWebServiceFileUnreadable));
      return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ShowStatus(6, 40);
    return true;
  }
  HTTP request(TbMacRomanToUtf8(address), std::string(), false, false, true);
  ShowStatus(2, 15);
  const int32_t error = request.SendRequest(kHttpMethodGet, std::string());
  ShowStatus(3, -1);
  if (error != kHttpDone) {
    // An unknown host has its own message, and the other errors share a general one. The details
    // area also gets the request's error text, which the alert leaves out.
    const std::string message =
        WebServiceText(kWebServiceMessages, error == kHttpHostUnknown ? kWebServiceUnknownHost : kWebServiceFetchFailed);
    SetVariableLongText(kDetails, message + "\r" + MacFromUtf8(request.ErrorText(error)));
    ShowWebServiceAlert(message);
    return false;
  }
  const int32_t status = request.GetStatusCode();
  // A redirect status that arrives here ends the read. The alert closes with the Location header,
  // so the developer sees the address to enter instead.
  if (status >= kHttpRedirectFirst && status <= kHttpRedirectLast) {
    std::string location;
    request.GetResponseHeader("Location", &location);
    ShowWebServiceAlert(WebServiceText(kWebServiceErrorTexts, kWebServiceRedirected) + MacFromUtf8(location));
    return false;
  }
  if (status != 200) {
    ShowWebServiceAlert(MacFromUtf8(request.GetStatusLine()));
    return false;
  }
  *bytes = request.ResponseBody();
  ShowStatus(0, 40);
  return true;
}

// The earlier analysis and its rows go before the new document is read, so a failed discovery
// leaves empty lists and not those of another document. An empty address returns before any of
// that is touched. False also comes back when a document was read but could not be analysed.
bool ASOAPWizardWindow::Discover() {
  // The address being typed is the entry's text until the entry is left.
  std::string address = GetVariableText("vSoapURL");
  if (GetCurrentObjectName() == "vSoapURL") {
    const std::string typed = GetCurrentText();
    // The assignment inside the call updates the local address and the entry's variable together.
    // An empty typed text is ignored and the stored address is used.
    if (!typed.empty() && typed != address) SetVariableText("vSoapURL", address = typed);
  }
  if (address.empty()) return false;
  // From here on each way out must pass through EndDiscovery, or the entry would stay disabled and
  // the status objects visible.
  EnableObject("vSoapURL", false);
  for (const char* name : {kStatus, kThermometer}) SetObjectVisible(name, true);
  ShowStatus(1, 0);
  // Remembered before the read, so an address that fails is also offered again in the recent list.
  RememberAddress(address);
  ShowStatus(0, 5);
  // The pointer goes before the analysis that owns its target, and the rows go next because their
  // references are positions in that same definition.
  fOperation = nullptr;
  fAnalysis.reset();
  ClearHierList(fServices);
  ClearParameters();
  std::string bytes;
  if (!ReadDocument(address, &bytes)) {
    EndDiscovery();
    return false;
  }
  // fBytes is replaced only after a successful read; until then the new document lives in the
  // local string.
  fBytes = std::move(bytes);
  ShowStatus(4, -1);
  fAnalysis = std::make_unique<WSDLAnalyzer>();
  // The lambda captures nothing and gets the window through the refcon, which therefore has to be
  // set before Analyze runs.
  fAnalysis->progress = [](void* wizard, int16_t percent) {
    static_cast<ASOAPWizardWindow*>(wizard)->ShowStatus(0, percent);
  };
  fAnalysis->progressRefcon = this;
  fAnalysis->SetBytes(fBytes.data(), fBytes.size());
  fAnalysis->Analyze();
  // Taken back once the analysis is done, so the analyser is not left with the address of fBytes,
  // which the next discovery replaces.
  fAnalysis->SetBytes(nullptr, 0);
  ShowStatus(0, 99);
  // FillServices runs only on success, so after a failed analysis the services list stays empty
  // while fAnalysis still holds the analyser and its status.
  const bool analysed = fAnalysis->GetStatus() == kWsdlAnalysed;
  if (!analysed)
    ShowWebServiceMessage(kWebServiceUnreadable);
  else {
    FillServices();
    SetVariableLongText(kDetails, std::string());
  }
  EndDiscovery();
  // The entry shows the address discovered, whatever it held while it was disabled.
  SetVariableText("vSoapURL", address);
  return analysed;
}

void ASOAPWizardWindow::EndDiscovery() {
  ShowStatus(0, 100);
  for (const char* name : {kStatus, kThermometer}) SetObjectVisible(name, false);
  EnableObject("vSoapURL", true);
}

// Rows follow the order of the definition, because ShowSelection turns a row's reference back into
// positions in these same vectors.
void ASOAPWizardWindow::FillServices() {
  ClearHierList(fServices);
  const WSDL_Definition* definition = fAnalysis ? fAnalysis->GetDefinition() : nullptr;
  if (!definition) return;
  int32_t s = 0;
  for (const auto& service : definition->services) {
    ++s;
    unsigned char text[256];
    ToPString(MacFromUtf8(service->name), text);
    HierItem row = AppendHierListTopItem(fServices, text, kServiceKind);
    if (!row) break;
    // The service's number is in the upper 16 bits and the operation's in the lower 16, both from
    // 1. A service row has 0 below; operation 3 of service 2 gets (2 << 16) | 3 = 131075.
    SetHierListItemReference(row, s << 16);
    int32_t o = 0;
    for (const auto& info : service->operations) {
      // Counted even if the row cannot be appended, so that the numbers of later operations still
      // match their positions.
      ++o;
      ToPString(MacFromUtf8(info->GetName()), text);
      if (HierItem child = AppendHierListChild(fServices, row, text, kOperationKind))
        SetHierListItemReference(child, (s << 16) | o);
    }
    SetHierListItemExpanded(row, fServices, true);
  }
  RebuildHierListLines(fServices);
  MarkHierListChanged(fServices);
  // Given to its object again, so that the object takes the new lines and draws them.
  SetVariableLong(kServicesList, int32_t(HierListReference(fServices)));
  InvalidateObject(kServicesList);
}

// Builds the same reference as FillServices, with operation 0 for the service itself. If no row
// carries it, nothing new is selected and ShowSelection shows what was selected before.
void ASOAPWizardWindow::SelectServiceRow(int32_t service, int32_t operation) {
  if (!fServices) return;
  if (HierItem item = GetHierListItemByRef(fServices, (service << 16) | operation, true))
    SelectHierListItem(fServices, item, true, nullptr);
  MarkHierListChanged(fServices);
  ShowSelection();
}

// With no rows left there is nothing to edit or delete, so the parameter editors are hidden and
// "bDelete" is disabled together with the clearing.
void ASOAPWizardWindow::ClearParameters() {
  for (HierList* list : {fNames, fTypes, fDirections})
    if (list) {
      ClearHierList(list);
      MarkHierListChanged(list);
    }
  for (const char* name : {kNamesList, kTypesList, kDirectionsList}) InvalidateObject(name);
  EnableObject("bDelete", false);
  SetObjectVisibleByName("vSoapParam@", false);
  SetObjectVisibleByName("Prop@", false);
}

// The three lists are filled only through `add`, one line in each per parameter, which keeps their
// line numbers in step. Inputs come first, then outputs.
void ASOAPWizardWindow::FillParameters(const WSDL_OperationInfo& info) {
  ClearParameters();
  int32_t row = 0;
  auto add = [&](const std::string& name, const std::string& type, bool out) {
    ++row;
    AppendRow(fNames, MacFromUtf8(name), row);
    AppendRow(fTypes, MacFromUtf8(type), row);
    AppendRow(fDirections, out ? "out" : "in", row);
  };
  const bool document = info.GetStyle() == kWsdlStyleDocument;
  XML_Schema_Analyzer* schema = fAnalysis && fAnalysis->GetDefinition() ? fAnalysis->GetDefinition()->schema.get() : nullptr;
  for (bool out : {false, true})
    for (const auto& part : out ? info.outputs : info.inputs) {
      // In document style a part stands for a whole structure, so each leaf the schema gives for
      // its element, or for its type when no element is named, becomes a row: one part with two
      // leaves gives two rows. Without a schema, or in another style, the part itself is the row
      // and its type is shown as written.
      if (document && schema) {
        for (const auto& leaf : schema->AnalyzeType(part->element.empty() ? part->type : part->element))
          add(leaf->name, StripPrefix(leaf->type), out);
      } else {
        add(part->name, part->type, out);
      }
    }
  for (HierList* list : {fNames, fTypes, fDirections}) RebuildHierListLines(list);
  SetVariableLong(kNamesList, int32_t(HierListReference(fNames)));
  SetVariableLong(kTypesList, int32_t(HierListReference(fTypes)));
  SetVariableLong(kDirectionsList, int32_t(HierListReference(fDirections)));
  EnableObject("bDelete", row > 0);
}

// Shows the selected row from the definition, not from its text. With no row selected or no
// definition, the dialog stays as it is.
void ASOAPWizardWindow::ShowSelection() {
  HierItem item = fServices ? GetHierListSelectedItem(fServices) : nullptr;
  const WSDL_Definition* definition = fAnalysis ? fAnalysis->GetDefinition() : nullptr;
  if (!item || !definition) return;
  const int32_t reference = GetHierListItemReference(item);
  // Undoes the packing of FillServices: 131075 gives s = 2 and o = 3, read at positions 1 and 2.
  // The checks below keep 0 and numbers that are too high away from the vectors.
  const size_t s = size_t(reference >> 16), o = size_t(reference & 0xFFFF);
  if (s < 1 || s > definition->services.size()) return;
  const WSDL_Service& service = *definition->services[s - 1];
  // A service row has no operation, so its documentation is shown, the operation's entries and
  // parameters are emptied and "bCreateUse" is disabled.
  if (o == 0 || o > service.operations.size()) {
    fOperation = nullptr;
    SetVariableLongText(kDetails, service.documentation.empty()
                                      ? WebServiceText(kWebServiceMessages, kWebServiceNoServiceDoc)
                                      : MacFromUtf8(service.documentation));
    EnableObject("bCreateUse", false);
    ClearParameters();
    for (const char* name : {"vSoapMethodName", "vSoapMethodURL", "vSoapSoapAction", "vSoapNameSpace"})
      SetVariableText(name, std::string());
    return;
  }
  const WSDL_OperationInfo& info = *service.operations[o - 1];
  // Valid only as long as fAnalysis keeps this definition; Discover and CleanUp set it to null
  // before they drop the analysis.
  fOperation = &info;
  // The name proposed is the prefix from the web settings followed by the operation's name. It can
  // be edited before the method is made.
  SetVariableText("vSoapMethodName", MacFromUtf8(LoadWebSettings(false).soapPrefix + info.GetName()));
  SetVariableText("vSoapMethodURL", MacFromUtf8(info.GetLocation()));
  SetVariableText("vSoapSoapAction", MacFromUtf8(info.GetSoapAction()));
  std::string nameSpace = info.GetInputNamespace();
  // The operation's own input namespace comes first; the schema's target namespace is used only
  // when that is empty.
  if (nameSpace.empty() && definition->schema) nameSpace = definition->schema->GetTargetNamespace();
  SetVariableText("vSoapNameSpace", MacFromUtf8(nameSpace));
  const std::string documentation = info.GetDocumentation();
  SetVariableLongText(kDetails, documentation.empty() ? WebServiceText(kWebServiceMessages, kWebServiceNoOperationDoc)
                                                      : MacFromUtf8(documentation));
  EnableObject("bCreateUse", true);
  FillParameters(info);
}

// The lists are the only store of the edited parameters, so they are read back row by row and not
// taken from the operation. Reading stops at the first line missing in one of them, which keeps
// half a parameter out of the result.
std::vector<ProxyParameter> ASOAPWizardWindow::Parameters() const {
  std::vector<ProxyParameter> parameters;
  if (!fNames || !fTypes || !fDirections) return parameters;
  UpdateHierListLines(fNames);
  UpdateHierListLines(fTypes);
  UpdateHierListLines(fDirections);
  for (int32_t line = 1; line <= fNames->lineCount; ++line) {
    HierItem name = GetHierListLineItem(fNames, line), type = GetHierListLineItem(fTypes, line),
             direction = GetHierListLineItem(fDirections, line);
    if (!name || !type || !direction) break;
    parameters.push_back({ItemText(name), ItemText(type), ItemText(direction) == "out"});
  }
  return parameters;
}

int32_t ASOAPWizardWindow::SelectedParameter() const { return SelectedLine(fNames); }

// The row is selected in all three lists before the editors are loaded, because these take their
// row from the selection in fNames.
void ASOAPWizardWindow::SelectParameter(int32_t row) {
  for (HierList* list : {fNames, fTypes, fDirections}) SelectLine(list, row);
  for (const char* name : {kNamesList, kTypesList, kDirectionsList}) InvalidateObject(name);
  LoadParameterEditors();
}

// Shows the selected parameter in the editors, or hides and disables them when no row is selected.
// Rows count from 1, so row 1 is read at position 0.
void ASOAPWizardWindow::LoadParameterEditors() {
  const int32_t row = SelectedParameter();
  const bool any = row > 0;
  SetObjectVisibleByName("vSoapParam@", any);
  SetObjectVisibleByName("Prop@", any);
  for (const char* name : {"vSoapParamName", "vSoapParamType", "vSoapParamIn", "vSoapParamOut"}) EnableObject(name, any);
  if (!any) return;
  const std::vector<ProxyParameter> parameters = Parameters();
  if (size_t(row) > parameters.size()) return;
  const ProxyParameter& p = parameters[size_t(row - 1)];
  SetVariableText("vSoapParamName", p.name);
  SetVariableText("vSoapParamType", p.type);
  SetVariableLong("vSoapParamIn", p.out ? 0 : 1);
  SetVariableLong("vSoapParamOut", p.out ? 1 : 0);
}

// Texts and lists are in the same order: name, type, direction. A row that a list does not have
// leaves that list unchanged.
void ASOAPWizardWindow::SetParameter(int32_t row, const ProxyParameter& parameter) {
  const std::string texts[] = {parameter.name, parameter.type, parameter.out ? "out" : "in"};
  HierList* lists[] = {fNames, fTypes, fDirections};
  for (size_t i = 0; i < 3; ++i) {
    if (!lists[i]) continue;
    UpdateHierListLines(lists[i]);
    if (HierItem item = GetHierListLineItem(lists[i], row)) {
      unsigned char text[256];
      ToPString(texts[i], text);
      SetHierListItemText(lists[i], item, text);
      MarkHierListChanged(lists[i]);
    }
  }
  for (const char* name : {kNamesList, kTypesList, kDirectionsList}) InvalidateObject(name);
}

// Writes the editors back to the selected row, and does nothing without one. The direction is
// taken from "vSoapParamOut" alone, since "vSoapParamIn" is kept as its opposite.
void ASOAPWizardWindow::StoreParameterEditors() {
  const int32_t row = SelectedParameter();
  if (row < 1) return;
  SetParameter(row, {GetVariableText("vSoapParamName"), GetVariableText("vSoapParamType"),
                     GetVariableLong("vSoapParamOut") != 0});
}

void ASOAPWizardWindow::NewParameter() {
  // The new row goes to the end: after two parameters it is row 3. It is then selected, so the
  // editors open on it.
  const int32_t row = int32_t(Parameters().size()) + 1;
  AppendRow(fNames, "new_arg", row);
  AppendRow(fTypes, "string", row);
  AppendRow(fDirections, "in", row);
  for (HierList* list : {fNames, fTypes, fDirections}) RebuildHierListLines(list);
  SelectParameter(row);
  EnableObject("bDelete", true);
}

void ASOAPWizardWindow::DeleteParameter() {
  // Read once before the loop, because the first deletion is in fNames and takes away the very row
  // whose selection is asked for here.
  const int32_t row = SelectedParameter();
  if (row < 1) return;
  for (HierList* list : {fNames, fTypes, fDirections}) {
    UpdateHierListLines(list);
    if (HierItem item = GetHierListLineItem(list, row)) DeleteHierListItem(list, item);
    RebuildHierListLines(list);
    MarkHierListChanged(list);
  }
  for (const char* name : {kNamesList, kTypesList, kDirectionsList}) InvalidateObject(name);
  const bool left = !Parameters().empty();
  EnableObject("bDelete", left);
  // The deleted row was the selected one, so the editors are brought into line with whatever
  // selection is left.
  LoadParameterEditors();
}

// Addresses, action and namespace come from the entries, so the developer's changes count and not
// the values in the document. The operation's name, style and element are taken from the document
// even if the method was renamed.
int16_t ASOAPWizardWindow::GenerateProxyMethod(const std::string& methodName) {
  ProxyDescription d;
  // Cut to 30 characters before anything else, so that the method and the description use the same
  // name.
  d.methodName = methodName.substr(0, 30);
  d.wsdlAddress = GetVariableText("vSoapURL");
  d.methodAddress = GetVariableText("vSoapMethodURL");
  d.soapAction = GetVariableText("vSoapSoapAction");
  d.nameSpace = GetVariableText("vSoapNameSpace");
  d.prefix = MacFromUtf8(LoadWebSettings(false).soapPrefix);
  d.parameters = Parameters();
  if (fOperation) {
    d.operationName = MacFromUtf8(fOperation->GetName());
    d.documentStyle = fOperation->GetStyle() == kWsdlStyleDocument;
    // The first input part that names an element decides; parts with only a type are passed over,
    // and inputElement stays empty if there is no other.
    for (const auto& part : fOperation->inputs)
      if (!part->element.empty()) {
        d.inputElement = MacFromUtf8(part->element);
        break;
      }
  } else {
    // With no operation selected, the name is what follows the prefix's length in the method name:
    // a prefix of four characters turns "svc_Quote" into "Quote". The minimum is needed because
    // substr throws when its start lies beyond the end, as with a name shorter than the prefix.
    d.operationName = d.methodName.substr(std::min(d.methodName.size(), d.prefix.size()));
  }
  // Made, the method opens in the method editor for the developer to go on with it.
  return CreateProjectMethodFromText(d.methodName, GenerateProxyMethodText(d), true);
}

// Handled as a click, so a changed selection updates the dialog in the same way.
void ASOAPWizardWindow::SelectionChanged(const std::string& name, int16_t page) { ObjectClicked(name, page); }

void ASOAPWizardWindow::ObjectClicked(const std::string& name, int16_t) {
  if (name == "bSoapDiscover" || name == "vSoapURL") {
    Discover();
  } else if (name == "vSoapUrL") {
    // The array's variable holds the number of the chosen element, from 1. Values outside the
    // array, such as 0, start nothing.
    const int32_t chosen = GetVariableLong("vSoapUrL");
    if (chosen >= 1 && chosen <= GetArraySize("vSoapUrL")) {
      SetVariableText("vSoapURL", GetArrayElementText("vSoapUrL", int16_t(chosen)));
      Discover();
    }
  } else if (name == "bBrowse") {
    FileDialogRequest request;
    request.filters.push_back({"WSDL", "WSDL", TbFourCC("WSDL"), false});
    request.filters.push_back({"All files", "", 0, true});
    FileDialogAnswer answer;
    if (VSystem::SelectFileToOpen(request, &answer) == 0 && !answer.path.empty()) {
      SetVariableText("vSoapURL", "file://" + MacFromUtf8(answer.path));
      Discover();
    }
  } else if (name == kServicesList) {
    ShowSelection();
  } else if (name == kNamesList || name == kTypesList || name == kDirectionsList) {
    // The line is taken from the list that was clicked and then selected in all three, which
    // brings the other two along.
    HierList* list = name == kNamesList ? fNames : name == kTypesList ? fTypes : fDirections;
    SelectParameter(SelectedLine(list));
  } else if (name == "vSoapParamIn" || name == "vSoapParamOut") {
    // The two directions are one choice.
    const bool out = name == "vSoapParamOut";
    // Both variables are set before the store, which reads "vSoapParamOut" for the direction.
    SetVariableLong("vSoapParamOut", out ? 1 : 0);
    SetVariableLong("vSoapParamIn", out ? 0 : 1);
    StoreParameterEditors();
  } else if (name == "vSoapParamName" || name == "vSoapParamType") {
    StoreParameterEditors();
  } else if (name == "bNew") {
    NewParameter();
  } else if (name == "bDelete") {
    DeleteParameter();
  } else if (name == "bCreateUse") {
    // The name comes from the entry as it stands, and an empty one gives a message instead of a
    // method.
    const std::string method = GetVariableText("vSoapMethodName");
    if (method.empty())
      ShowWebServiceMessage(kWebServiceNoMethodName);
    else
      GenerateProxyMethod(method);
  } else if (name == "bCancel") {
    EnableObject("bCreateUse", false);
    Cancel();
  }
}

// The constructor registers the window and the destructor removes it, so a call made while Open is
// still running finds the open wizard and brings it forward. Once Open returns, the window is
// deleted, and its lists and analysis go with it.
void OpenSoapWizard() {
  if (ASOAPWizardWindow* open = CurrentXmlState().soapWizard) {
    open->BringToFront();
    return;
  }
  auto* wizard = new ASOAPWizardWindow;
  wizard->Open(0, 0);
  delete wizard;
}
