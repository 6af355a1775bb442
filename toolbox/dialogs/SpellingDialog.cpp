#include "toolbox/dialogs/SpellingDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/text/SpellCheckRun.h"

namespace {

constexpr int16_t kSpellingDialogType = 5;
constexpr char kWrongWord[] = "vWrongWord", kCorrectWord[] = "vCorrectWord", kSuggestions[] = "ListSuggestions";

void ToPascal(const std::string& text, unsigned char* out) {
  const size_t n = text.size() < 255 ? text.size() : 255;
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

std::string FromPascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

bool Named(const unsigned char* name, const char* wanted) { return MatchPascalName(name, wanted); }

// The word, its suggestions and the first of them as the replacement.
void Show(DialogContext* context, VNLSAPISpellChecker& run, std::vector<std::string>* suggestions) {
  *suggestions = run.Suggestions();
  unsigned char text[256];
  ToPascal(run.CurrentWord(), text);
  SetDialogVariableText(context, kWrongWord, text);
  ToPascal(suggestions->empty() ? std::string() : suggestions->front(), text);
  SetDialogVariableText(context, kCorrectWord, text);
  LangValue array;
  if (!InitTextArray(array)) return;
  for (const std::string& s : *suggestions) {
    ToPascal(s, text);
    AppendTextToArray(array, text);
  }
  array.array.current = suggestions->empty() ? 0 : 1;
  SetDialogVariableValue(context, kSuggestions, array, true);
}

int32_t ChosenSuggestion(DialogContext* context) {
  LangValue array;
  return GetDialogVariableValue(context, kSuggestions, &array) && array.tag == kLangTextArray ? array.array.current : 0;
}

// What is typed in the replacement area is stored when the focus leaves it: it goes to the list and
// back to the button that was pressed.
std::string Replacement(DialogContext* context, const unsigned char* pressed) {
  unsigned char list[32];
  CopyCStringToPascal(kSuggestions, list);
  const DialogFormServices& form = Installed<DialogFormServices>();
  form.focusObject(context->form, list);
  form.focusObject(context->form, pressed);
  unsigned char text[256];
  GetDialogVariableText(context, kCorrectWord, text);
  return FromPascal(text);
}

// The button's action; false for an object that does not move the walk on.
bool Act(DialogContext* context, const unsigned char* name, VNLSAPISpellChecker& run,
         const std::vector<std::string>& suggestions) {
  if (Named(name, kSuggestions)) {
    const int32_t chosen = ChosenSuggestion(context);
    if (chosen >= 1 && chosen <= int32_t(suggestions.size())) {
      unsigned char text[256];
      ToPascal(suggestions[size_t(chosen - 1)], text);
      RetainDialog(context);
      SetDialogVariableText(context, kCorrectWord, text);
      ReleaseDialog(context);
    }
    return false;
  }
  if (Named(name, "butIgnore")) run.Ignore();
  else if (Named(name, "butIgnoreAll")) run.IgnoreAll();
  else if (Named(name, "butChange")) run.Change(Replacement(context, name));
  else if (Named(name, "butChangeAll")) run.ChangeAll(Replacement(context, name));
  else if (Named(name, "butAdd")) run.AddWord();
  else return false;
  return true;
}

}  // namespace

bool RunSpellingDialog(VNLSAPISpellCheckerCom* client) {
  VNLSAPISpellChecker run(client);
  if (!run.Prepare()) return false;
  client->BeginCheck();
  // A text without errors opens no dialog.
  if (!run.NextError()) {
    if (run.Finished()) client->EndCheck();
    return true;
  }
  DialogContext* context = NewDialogContext(true);
  if (!context) return false;
  std::vector<std::string> suggestions;
  Show(context, run, &suggestions);
  TbPort* savedPort = TbGetPort();
  DialogContext* opened = OpenDialog("Spelling", nullptr, kDialogModal, kSpellingDialogType, false, context, false);
  if (!opened) {
    DiscardDialogContext(context);
    return false;
  }
  unsigned char name[32];
  bool cancelled = false;
  while (!opened->closed && !RunDialogStep(opened, name, &cancelled)) {
    if (!Act(opened, name, run, suggestions)) continue;
    if (!run.NextError()) break;
    RetainDialog(opened);
    Show(opened, run, &suggestions);
    ReleaseDialog(opened);
  }
  CloseDialog(opened, false);
  TbSetPort(savedPort);
  if (run.Finished()) client->EndCheck();
  return true;
}
