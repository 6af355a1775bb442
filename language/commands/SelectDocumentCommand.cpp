// The paths chosen come back from the dialog as typed there (made absolute); nothing here expands or
// runs them.
#include "language/commands/SelectDocumentCommand.h"

#include <string>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/DocumentSelectionServices.h"
#include "language/core/CommandDispatch.h"
#include "toolbox/dialogs/PathChooser.h"

namespace {

constexpr int16_t kCmdSelectDocument = 905;

// False for a null pointer, so an absent first parameter is later handled as a path.
bool IsNumber(const LangValue* v) {
  return v && (v->tag == kLangReal || v->tag == kLangInteger || v->tag == kLangLong || v->tag == kLangTime);
}

// Call it only after IsNumber: long and time values both take the default branch. A real is cut
// towards zero, so 3.9 becomes 3.
int32_t NumberOf(const LangValue& v) {
  switch (v.tag) {
    case kLangReal: return int32_t(v.real);
    case kLangInteger: return v.integer;
    default: return v.longValue;
  }
}

// native: the text as the dialog shows it (a prompt), else its Macintosh characters as they are.
std::string OptionalText(const CommandCall& call, int16_t n, bool native) {
  unsigned char text[256] = {0};
  // A missing parameter gives an empty string, not an error.
  if (n > call.paramCount || !GetOptionalParamText(call, n, text)) return std::string();
  return native ? NativeOfDialogText(text) : std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void CmdSelectDocument(CommandCall& call) {
  const std::string types = OptionalText(call, 2, false);
  const std::string prompt = OptionalText(call, 3, true);
  int32_t options = 0;
  if (call.paramCount >= 4) GetOptionalParamLong(call, 4, &options);
  std::vector<std::string> chosen;
  const DocumentSelectionServices& selection = Installed<DocumentSelectionServices>();
  const LangValue* first = ParamValueAt(call, 1);
  // The type of the first parameter picks the dialog call: a number goes to selectRemembering,
  // anything else is read as a folder path.
  const bool picked = IsNumber(first) ? selection.selectRemembering(NumberOf(*first), types, prompt, options, &chosen)
                                      : selection.selectInFolder(GetNativePathParam(call, 1), types, prompt, options,
                                                                 &chosen);
  // Both conditions are needed, since front() is used below and requires at least one path.
  const bool any = picked && !chosen.empty();
  if (call.paramCount >= 5) {
    // Starts from an empty array and appends, so a cancelled dialog leaves the caller's array
    // empty instead of keeping old paths.
    PrepareTextArrayParameter(call, 5, 0);
    for (size_t i = 0; any && i < chosen.size(); ++i) {
      unsigned char path[256];
      PathToLanguageText(chosen[i], path);
      AppendFetchedTextArrayElement(path);
    }
    StoreTextArrayParameter(call, 5);
  }
  unsigned char document[256] = {0};
  unsigned char name[256] = {0};
  if (any) {
    PathToLanguageText(chosen.front(), document);
    // The result is the part after the last slash, while the document variable gets the full path:
    // "/a/b.txt" gives "b.txt".
    const size_t slash = chosen.front().rfind('/');
    PathToLanguageText(slash == std::string::npos ? chosen.front() : chosen.front().substr(slash + 1), name);
  }
  // Set on every call, so after a cancel both the variable and the result are empty.
  SetDocumentVariable(document);
  SetResultText(call, name);
  SetOK(any);
}

}  // namespace

void RegisterSelectDocumentCommand() { RegisterCommandRoutine(kCmdSelectDocument, CmdSelectDocument); }
