// The type-ahead candidates for a typed word: grouped by kind in their order, each group sorted, a
// break between non-empty groups only; bracketed table names; macros by their key in list order;
// and the bit set of the date and time scanners.
#include <gtest/gtest.h>

#include <string>

#include "design/methods/CBitMask.h"
#include "design/methods/CTipInfo.h"
#include "design/methods/DesignMethodsState.h"
#include "design/methods/ME_Macro.h"
#include "design/methods/tests/TokeniserFixture.h"

#include "language/core/MethodLookup.h"

// Checks which completions a typed pattern brings up, and in what order, by flattening the
// collected tips into one string that is compared whole or in part. The tests fill the shared
// method list and macro list first, then call Candidates, where "@" matches any ending. Structure,
// methods, commands, keywords and macros all feed the same result, so an entry added to one source
// can change the expected text of several cases. A separate test covers the limits of the bit
// mask.
class TypeAheadCandidates : public TokeniserFixture {
 protected:
  // The candidates as "text/class", "|" for a group break, separated by spaces.
  std::string Candidates(const std::string& pattern, TbHandle table = nullptr) {
    CParser parser;
    std::unique_ptr<CTipInfoArray> tips = CollectCandidates(parser, Uni(pattern), table);
    std::string out;
    for (int32_t i = 0; i < tips->GetCount(); ++i) {
      const CTipInfo* tip = tips->TipAt(i);
      if (!out.empty()) out += ' ';
      // A break is an entry of its own in the array, so it prints as "|" and its other members are
      // not read.
      if (tip->groupBreak) {
        out += '|';
        continue;
      }
      out += TbUtf16ToUtf8(std::u16string(tip->text.GetText(), size_t(tip->text.GetLength())));
      out += '/' + std::to_string(tip->styleClass);
      // Tips that are not macros have a negative index and get no "#" suffix.
      if (tip->macroIndex >= 0) out += '#' + std::to_string(tip->macroIndex);
    }
    return out;
  }

  static void AddMacro(const char* name, const char* key, const char* text, bool notInTypeAhead = false,
                       bool hidden = false) {
    DesignMethodsState& state = TheDesignMethodsState();
    // The macro list lives in the design state and is made by the first macro added; later ones
    // append, and their position is the index shown after "#".
    if (!state.macros) state.macros.reset(new ME_MacroArray);
    state.macros->AddMacro(new ME_Macro(Uni(name), Uni(key), Uni(text), notInTypeAhead, hidden));
  }
};

TEST_F(TypeAheadCandidates, GroupsComeInTheirOrderSortedAndSeparated) {
  TokenisedMethod(1, "zzCleanup", {"ALERT(\"x\")"});
  TokenisedMethod(2, "zzCalculate", {"ALERT(\"y\")"});
  TokenisedMethod(3, "zzHidden", {"ALERT(\"z\")"});
  // The attribute byte follows the two-byte method number at offset 32. TokenisedMethod has
  // already written the list out, so the changed entry must be written again and the names
  // reloaded to take effect.
  fMethodList[3][34] = 16;  // the attribute byte: hidden
  std::vector<uint8_t> list;
  for (const auto& [n, e] : fMethodList) list.insert(list.end(), e.begin(), e.end());
  Replace(kMethodListType, 0, list);
  LoadMethodNameList();
  struct Case {
    const char* pattern;
    bool withTable;
    const char* expected;
    const char* why;
  };
  // The number after the slash is the style class: 1 for fields, 2 for tables, 4 for project
  // methods, 5 for commands and 6 for control keywords.
  const Case kCases[] = {
      {"Ci@", true, "City/1", "a field of the default table"},
      {"Ci@", false, "", "no default table, no fields"},
      {"[P@]", false, "[People]/2", "tables only when nothing follows the bracket"},
      {"[@]", false, "[Cities]/2 [Log]/2 [People]/2", "every table, sorted"},
      {"[Peo@]N@", false, "Name/1 Notes/1", "the fields of the named table, no table offered"},
      {"[Nothing@]N@", false, "", "an unknown table offers no field"},
      {"zz@", false, "zzCalculate/4 zzCleanup/4", "project methods, not one marked hidden"},
      {"End i@", false, "End if/6", "control keywords"},
      {"Sa@", true, "Salary/1 | SAVE HIERARCHICAL LIST/5 SAVE SET DOCUMENT/5 SAVE VARIABLES/5", "fields, then commands"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(Candidates(c.pattern, c.withTable ? People() : nullptr), c.expected) << c.pattern << ": " << c.why;
}

TEST_F(TypeAheadCandidates, CommandsFollowFieldsAfterABreak) {
  const std::string tips = Candidates("A@", People());
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. Being
  // fatal, it also ensures the string is not empty when back() is called below.
  ASSERT_EQ(tips.rfind("Active/1 Age/1 | ", 0), 0u) << tips;
  EXPECT_NE(tips.find("ALERT/5"), std::string::npos) << tips;
  EXPECT_EQ(tips.find("| |"), std::string::npos) << tips;
  EXPECT_NE(tips.back(), '|') << tips;
}

TEST_F(TypeAheadCandidates, MacrosComeFirstByKeyInListOrderWithoutABreak) {
  AddMacro("Zeta block", "ifb", "If (<caret/>)\rEnd if");
  AddMacro("Around", "ifa", "If (True)\r<selection/>\rEnd if");
  AddMacro("Only menu", "ifc", "x", true);
  AddMacro("Hidden one", "ifd", "y", false, true);
  AddMacro("Alpha", "ifa2", "z");
  // Skipped macros keep their places: "ifa" is 1 and "ifc" is 2, so the offered ones are numbered
  // 0, 3 and 4. "ifb" stays ahead of "ifa2" because macros are not sorted, and the hidden flag
  // does not keep "ifd" out.
  EXPECT_EQ(Candidates("if@"), "ifb/6#0 ifd/6#3 ifa2/6#4 | If/6")
      << "the selection macro and the one kept out of type-ahead are not offered";
}

TEST_F(TypeAheadCandidates, APatternOf256CharactersOffersOnlyMacrosTablesAndFields) {
  AddMacro("Long", std::string(300, 'A').c_str(), "x");
  // 255 letters and the "@" make 256 characters; the macro's key of 300 letters still matches.
  const std::string pattern = std::string(255, 'A') + "@";
  EXPECT_EQ(Candidates(pattern, People()).substr(0, 4), std::string(4, 'A'));
  EXPECT_EQ(Candidates(pattern, People()).find('|'), std::string::npos);
}

TEST(CBitMask, SetRangeSetsExactlyItsBits) {
  CBitMask mask(100);
  // The second argument is a count, not an end: 48 and 10 set bits 48 to 57.
  mask.SetRange(48, 10);
  for (int32_t bit = 48; bit <= 57; ++bit) EXPECT_TRUE(mask.Test(bit)) << bit;
  EXPECT_FALSE(mask.Test(47));
  EXPECT_FALSE(mask.Test(58));
  EXPECT_FALSE(mask.Test(100)) << "past the end";
  EXPECT_FALSE(mask.Test(-1));
  mask.Set(0);
  EXPECT_TRUE(mask.Test(0));
  CBitMask none(0);
  // Setting a bit in a mask of size zero must be ignored, not stored.
  none.Set(3);
  EXPECT_FALSE(none.Test(3));
}
