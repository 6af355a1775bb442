// GlobalSearch: the search of a text through the whole design of the database: the settings kept for
// the whole run, the comparisons of names and texts, the search of a method's code line by line, and
// the search itself in phases, one table or method a step, each match a result of a tree the results
// window shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

// One record for the run of the program; the flags below "forms" follow the kind when a search is asked.
struct GlobalSearchSettings {
  std::string text;  // Macintosh characters
  int16_t kind = 6;
  bool wholeWord = false;
  bool caseSensitive = false;
  bool forms = true, methods = true, menus = true, lists = true, names = true, comments = true,
       variables = true, fields = true, texts = true, objects = true, help = true, spare = true,
       tokens = false, methodNames = true;
};

enum : int16_t {
  kSearchKindExpression = 1,
  kSearchKindVariable = 2,
  kSearchKindField = 3,
  kSearchKindObjectName = 4,
  kSearchKindComment = 5,
  kSearchKindAnyText = 6,
};

// The icons of the results, which tell their kind.
enum : int16_t {
  kResultTable = 450,
  kResultMenu = 451,
  kResultList = 452,
  kResultForm = 453,
  kResultObjectName = 454,
  kResultStaticText = 455,
  kResultVariable = 456,
  kResultHelp = 457,
  kResultMethod = 458,
  kResultComment = 459,
  kResultPicture = 462,
  kResultFieldBase = 1150,  // plus the field's type
};

GlobalSearchSettings& TheGlobalSearchSettings();
// The flags of the kind set and the others cleared; kind 4 searches the forms and not the methods.
void ApplySearchKind(GlobalSearchSettings& settings, int16_t kind, bool searchForms, bool searchMethods);

struct SearchResult {
  int16_t icon = 0;
  std::string text;
  int32_t reference = 0;  // table index from 0, method number, form number, ...
  int32_t data = 0;       // field index from 0, the page of a form's object, ...
  int32_t line = 0;       // a method's first matching line, from 1
  std::vector<SearchResult> children;
};

class GlobalSearchMatcher {
 public:
  explicit GlobalSearchMatcher(const GlobalSearchSettings& settings);
  ~GlobalSearchMatcher();
  GlobalSearchMatcher(const GlobalSearchMatcher&) = delete;
  GlobalSearchMatcher& operator=(const GlobalSearchMatcher&) = delete;
  // The name compared with the name pattern ("@" any run; case ignored unless case-sensitive, which
  // compares whole names exactly); a match counts.
  bool MatchName(const unsigned char* name);
  // Whether the text contains the search text, in the language's order; a match counts.
  bool MatchText(const uint8_t* text, int32_t length);
  // The first line (from 1) of the method's code that holds the search text (token by token when the
  // settings ask for tokens), 0 when none or when the code cannot be read.
  int32_t SearchInMethod(int16_t methodNumber);
  // Whether the line's tokens hold the search text's tokens in order (or, for comments, a comment that
  // contains the text).
  bool MatchTokenLine(TbHandle line);
  // Whether the comment of that type and number holds the search text.
  bool SearchInComment(uint32_t type, int16_t number);
  int32_t Count() const { return fCount; }

 private:
  bool MatchToken(const uint8_t* line, const uint8_t* pattern) const;
  bool NameRule(const uint8_t* a, const uint8_t* b) const;
  bool Contains(const uint8_t* text, int32_t length) const;

  std::string fNamePattern, fTextPattern, fText;
  bool fCaseSensitive, fWholeWord, fTokens, fComments, fVariables, fFields;
  std::vector<std::vector<uint8_t>> fPatternTokens;  // the search text's records, without the end
  int32_t fCount = 0;
};

class LayoutObject;
struct SearchedForm;

// The search in its phases (1 tables and fields, 3 menu bars, 4 choice lists, 5 forms, 6 project
// methods, 7 table methods, 8 the picture library, then 9 done), each step one table, all the menus,
// all the lists, one form, one method or all the pictures, results added as found; a form with
// matches inside is one result holding them.
class GlobalSearchRun {
 public:
  explicit GlobalSearchRun(const GlobalSearchSettings& settings);
  // One step; false once the search is done.
  bool Step();
  // Steps until done or the ticks have passed (0: until done).
  void Run(uint32_t ticks);
  bool Done() const { return fPhase >= kPhaseDone; }
  int16_t Phase() const { return fPhase; }
  int32_t Count() const { return fMatcher.Count(); }
  const std::vector<SearchResult>& Results() const { return fResults; }
  static constexpr int16_t kPhaseDone = 9;
  // The objects of the form (its 'FOQ9' number), each match a result of `out` with the object's
  // page; the form is walked as a chunk file, its 'LAYO' group read by ReadFormGroup.
  void ReadFormObjects(int16_t form, std::vector<SearchResult>* out);
  // The chunks of a form's 'LAYO' group, in the stream's byte order: 0, or the object stream's
  // error, which ends the form.
  int32_t ReadFormGroup(const uint8_t* chunks, int32_t size, bool swap);

 private:
  void TableStep();
  void MenuStep();
  void ListStep();
  void FormStep();
  void SearchForm(int16_t table, const SearchedForm& form, const std::string& composedName);
  void SearchObject(const LayoutObject& object, int16_t page);
  void SearchObjectMethod(int16_t method, const std::string& objectName, int16_t page);
  void MethodStep();
  void TriggerStep();
  void PictureStep();
  void Next();

  GlobalSearchSettings fSettings;
  GlobalSearchMatcher fMatcher;
  std::vector<SearchResult> fResults;
  int16_t fPhase = 1;
  int32_t fPosition = 0;
  size_t fFormPosition = 0;                   // in the table's form list; past it: its subtables' forms
  int16_t fFormBeingRead = 0;
  std::vector<SearchResult>* fFormResults = nullptr;  // while a form is read
};
