#include "toolbox/dialogs/SpellingDialog.h"

#include <string>
#include <vector>

#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/text/SpellCheckRun.h"

namespace {

constexpr int16_t kSpellingDialogType = 5;
constexpr int16_t kModalKind = 1;
constexpr char kWrongWord[] = "vWrongWord", kCorrectWord[] = "vCorrectWord", kSuggestions[] = "ListSuggestions";

bool Named(const std::string& name, const char* wanted) {
  if (name.size() != std::char_traits<char>::length(wanted)) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(uint8_t(name[i])) != std::tolower(uint8_t(wanted[i]))) return false;
  return true;
}

// The dialog over one run of the checker: it shows the word found with the library's suggestions and goes
// on to the next word after each button, closing itself after the last.
class VNLSAPISpellingDialog : public VDialQ9 {
 public:
  explicit VNLSAPISpellingDialog(VNLSAPISpellChecker& run) : VDialQ9(nullptr, "Spelling", true), fRun(run) {
    SetWindowType(kSpellingDialogType, false, false, true);
  }
  bool AfterOpen() override {
    Show();
    return true;
  }
  void ObjectClicked(const std::string& name, int16_t) override {
    if (Named(name, kSuggestions)) {
      // The list is read by its chosen element, as the user sees it.
      const int32_t chosen = GetVariableFlag(kSuggestions);
      if (chosen >= 1 && chosen <= GetArraySize(kSuggestions))
        SetVariableText(kCorrectWord, GetArrayElementText(kSuggestions, int16_t(chosen)));
      return;
    }
    if (Named(name, "butIgnore")) fRun.Ignore();
    else if (Named(name, "butIgnoreAll")) fRun.IgnoreAll();
    else if (Named(name, "butChange")) fRun.Change(Replacement(name));
    else if (Named(name, "butChangeAll")) fRun.ChangeAll(Replacement(name));
    else if (Named(name, "butAdd")) fRun.AddWord();
    else return;
    if (fRun.NextError()) Show();
    else Accept();
  }

  // The word, its suggestions and the first of them as the replacement.
  void Show() {
    SetVariableText(kWrongWord, fRun.CurrentWord());
    const bool any = FillSuggestions(kSuggestions) > 0;
    SetVariableText(kCorrectWord, any ? GetArrayElementText(kSuggestions, 1) : std::string());
    SetVariableFlag(kSuggestions, any ? 1 : 0);
  }
  // The text array of that name holds the library's suggestions for the current word, and only them.
  size_t FillSuggestions(const char* listName) {
    const std::vector<std::string> suggestions = fRun.Suggestions();
    SetTextArray(listName, suggestions);
    return suggestions.size();
  }

 private:
  // What is typed in the replacement area is stored when the focus leaves it: it goes to the list and
  // back to the button that was pressed.
  std::string Replacement(const std::string& pressed) {
    FocusObject(kSuggestions);
    FocusObject(pressed.c_str());
    return GetVariableText(kCorrectWord);
  }

  VNLSAPISpellChecker& fRun;
};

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
  TbPort* savedPort = TbGetPort();
  bool shown = false;
  {
    VNLSAPISpellingDialog dialog(run);
    if (!dialog.GetContext()) return false;
    dialog.Open(0, kModalKind);
    shown = true;
  }
  TbSetPort(savedPort);
  if (run.Finished()) client->EndCheck();
  return shown;
}
