// A city's printed detail holds a subform of its people (the records whose city field names it):
// left as it is drawn, it prints the people that fit in its frame (marked to continue, the others
// in the frame of the detail printed again on the next page); marked to grow vertically, it prints
// every one of them as a level of its own, what lies below it moving down, the records going on
// over page ends and the rows form's break areas closing each of its pages and the list. Read back
// as an outside reader sees the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "design/formeditor/StoredFormContainer.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/runtime/RuntimeObjectRecord.h"

namespace {

constexpr int16_t kCityList = 8, kRowsForm = 51, kCitiesForm = 52;
constexpr int16_t kCityHeader = 30, kCityDetail = 120;
constexpr int16_t kFrameTop = 52, kFrameBottom = 92;  // two rows high
constexpr int16_t kRowHeight = 20;
constexpr int16_t kBelowTop = 96, kBelowLeft = 40;

// Where the cities' detail puts the subform and what lies below it.
struct Geometry {
  int16_t frameBottom = kFrameBottom, belowTop = kBelowTop, detail = kCityDetail;
  uint16_t subformFlags = 0;
  bool rowBreaks = false;  // the rows form has a break area 1 "continued" and 2 "listed"
};

// A frame of 35 rows over Paris's 60 people, and Rome after: the subform's flags, how many people
// the frame prints on the second page, and the pages in all.
struct FrameCase {
  uint16_t flags;
  int rowsOnSecondPage;
  int pages;
};

class SubformDetail : public PrintFixture {
 protected:
  static std::vector<uint8_t> Entry(const std::string& name, int16_t number, int16_t header, int16_t detail,
                                    const std::vector<int16_t>& breaks = {}) {
    TableFormEntry e;
    e.name = name;
    e.formNumber = number;
    e.markers[kMarkerHeader] = header;
    e.markers[kMarkerDetail] = detail;
    e.breakCount = int16_t(breaks.size());
    for (size_t k = 0; k < breaks.size(); ++k) e.markers[size_t(kMarkerFirstBreak) + k] = breaks[k];
    e.markers[kMarkerFooter] = breaks.empty() ? detail : breaks.back();
    uint8_t bytes[kFormListEntrySize];
    WriteTableFormEntry(e, bytes);
    return std::vector<uint8_t>(bytes, bytes + kFormListEntrySize);
  }

  // The people's rows form, one name a row, and the cities' output form whose subform lists them.
  void StoreForms(uint8_t resizing, const Geometry& g = Geometry{}) {
    std::vector<uint8_t> people{2, 0, 1, 0, 1, 0};
    const std::vector<int16_t> breaks =
        g.rowBreaks ? std::vector<int16_t>{kRowHeight * 2, kRowHeight * 3} : std::vector<int16_t>{};
    for (const auto& e : {Entry("Output", kOutputForm, kHeader, kDetail), Entry("Rows", kRowsForm, 0, kRowHeight, breaks)})
      people.insert(people.end(), e.begin(), e.end());
    Replace(kTableFormListType, kFormList, people);
    FormBytes rows;
    rows.Head(1);
    rows.Field(1, 0, kRowHeight - 1, 150, 0, kName, nullptr, std::string(), std::string(), 0);
    if (g.rowBreaks) {
      rows.StaticText(kRowHeight + 2, 0, kRowHeight * 2 - 2, 150, "continued");
      rows.StaticText(kRowHeight * 2 + 2, 0, kRowHeight * 3 - 2, 150, "listed");
    }
    rows.End();
    Replace(kFormResourceType, kRowsForm, rows.bytes);

    const int16_t list = kCityList;
    std::memcpy(*fDescriptors[1] + kDescriptorFieldListNumber, &list, 2);
    std::vector<uint8_t> cities{1, 0, 1, 0, 1, 0};
    const std::vector<uint8_t> entry = Entry("Cities", kCitiesForm, kCityHeader, g.detail);
    cities.insert(cities.end(), entry.begin(), entry.end());
    Replace(kTableFormListType, kCityList, cities);

    FormPages pages;
    pages.Resize(2);
    auto add = [&pages](LayoutObject* o, TbRect bounds, uint8_t resizing) {
      o->bounds = bounds;
      o->resizing = resizing;
      AppendToChain(pages[1].first, pages[1].last, o, nullptr);
    };
    auto* city = new FieldObject;
    city->name = "City";
    city->tableNumber = kCities;
    city->fieldNumber = kCityName;
    add(city, {kCityHeader + 2, 10, kFrameTop - 2, 200}, 0);
    auto* subform = new SubFormObject;
    subform->name = "People";
    subform->tableNumber = kPeople;
    subform->listFormName = "Rows";
    subform->subFormFlags = g.subformFlags;
    add(subform, {kFrameTop, 20, g.frameBottom, 300}, resizing);
    auto* below = new RectObject;
    below->foreColor = 0xFF0000;
    below->backColor = 0xFF0000;
    for (uint8_t& b : below->fillPattern) b = 0xFF;
    add(below, {g.belowTop, kBelowLeft, int16_t(g.belowTop + kSquare), kBelowLeft + kSquare}, 0);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(WriteStoredForm(&bytes, pages, FormHeader{}), 0);
    Replace(kFormResourceType, kCitiesForm, bytes);
  }

  // Lines that add the cities, each with its people, and print the cities sorted by name.
  static std::vector<std::string> Cities(const std::vector<std::pair<std::string, std::vector<std::string>>>& cities) {
    std::vector<std::string> lines;
    for (const auto& [city, people] : cities) {
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([2])", "[2:1]:=\"" + city + "\"", "%STORE CURRENT RECORD%([2])"});
      for (const std::string& name : people)
        lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"" + name + "\"", "[1:5]:=\"" + city + "\"",
                                   "%STORE CURRENT RECORD%([1])"});
    }
    lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([2])", "%ORDER BY%([2];[2:1];>)", "%PRINT SELECTION%([2];>)",
                               "printed:=OK"});
    return lines;
  }

  void CheckFrameOverPages(const FrameCase& c) {
    constexpr int kRowsInFrame = 35;
    Geometry g;
    g.frameBottom = int16_t(kFrameTop + kRowsInFrame * kRowHeight);
    g.belowTop = int16_t(g.frameBottom + 4);
    g.detail = int16_t(g.belowTop + kSquare + 4);
    g.subformFlags = c.flags;
    StoreForms(0, g);
    std::vector<std::string> many;
    for (int i = 1; i <= 60; ++i) many.push_back("P" + std::to_string(i));
    Outcome o = RunLines(Cities({{"Paris", many}, {"Rome", {"Fay"}}}), {"printed"});
    ASSERT_EQ(o.error, 0);
    EXPECT_EQ(o.values["printed"], "1");
    ASSERT_EQ(PageCount(), c.pages);
    std::vector<std::string> texts;
    for (int p = 1; p <= c.pages; ++p) texts.push_back(Text(p));
    for (int i = 1; i <= 60; ++i) {
      const int expected = i <= kRowsInFrame ? 1 : i <= kRowsInFrame + c.rowsOnSecondPage ? 2 : 0;
      for (int p = 1; p <= c.pages; ++p)
        EXPECT_EQ(Has(texts[size_t(p - 1)], many[size_t(i - 1)]), expected == p) << many[size_t(i - 1)] << " on page " << p;
    }
    EXPECT_TRUE(Has(texts.back(), "Rome") && Has(texts.back(), "Fay")) << texts.back();
    for (int p = 1; p < c.pages; ++p) EXPECT_TRUE(Has(texts[size_t(p - 1)], "Paris")) << "page " << p;
    // The detail printed again keeps its objects where the form puts them, below the header.
    DecodedImage page;
    ASSERT_TRUE(Render(c.pages - 1, &page));
    ExpectTops(BelowTops(page), {kMarginTop + g.belowTop}, "objects below the frame");
  }

  static bool Has(const std::string& text, const std::string& name) { return text.find(name + "\n") != std::string::npos; }

  int BelowColumn() const { return kMarginLeft + kBelowLeft + kSquare / 2; }
  std::vector<int> BelowTops(const DecodedImage& page) const {
    return RedRuns(page, AreaSquare{"below", kBelowLeft, 0});
  }
};

const std::vector<std::string> kParis{"Ann", "Bea", "Cid", "Dan", "Eve"};

TEST_F(SubformDetail, ASubformThatDoesNotGrowPrintsTheRelatedRecordsThatFitInItsFrame) {
  StoreForms(0);
  Outcome o = RunLines(Cities({{"Paris", kParis}, {"Rome", {"Fay"}}}), {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["printed"], "1");
  ASSERT_EQ(PageCount(), 1);
  const std::string text = Text(1);
  int shown = 0;
  for (const std::string& name : kParis) shown += Has(text, name) ? 1 : 0;
  EXPECT_EQ(shown, 2) << "two rows fit in the frame:\n" << text;
  EXPECT_TRUE(Has(text, "Fay")) << text;
  EXPECT_TRUE(Has(text, "Paris") && Has(text, "Rome")) << text;
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  const int paris = kMarginTop + kCityHeader;
  ExpectTops(BelowTops(page), {paris + kBelowTop - kCityHeader, paris + kCityDetail - kCityHeader + kBelowTop - kCityHeader},
             "objects below the subform, where the form puts them");
}

TEST_F(SubformDetail, ASubformMarkedToGrowPrintsEveryRelatedRecordAndMovesWhatLiesBelow) {
  StoreForms(kResizeGrowV);
  Outcome o = RunLines(Cities({{"Paris", kParis}, {"Rome", {"Fay"}}}), {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["printed"], "1");
  ASSERT_EQ(PageCount(), 1);
  const std::string text = Text(1);
  for (const std::string& name : kParis) EXPECT_TRUE(Has(text, name)) << name << " in:\n" << text;
  EXPECT_TRUE(Has(text, "Fay")) << text;
  // Paris's five rows take 100 pixels where the frame has 40; Rome's one row keeps the frame's.
  const int growth = 5 * kRowHeight - (kFrameBottom - kFrameTop);
  const int paris = kMarginTop + kCityHeader, rome = paris + kCityDetail - kCityHeader + growth;
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  ExpectTops(BelowTops(page), {paris + kBelowTop - kCityHeader + growth, rome + kBelowTop - kCityHeader},
             "objects below the subform, moved by its growth");
  EXPECT_LT(text.find("Eve\n"), text.find("Rome\n")) << "Rome's detail follows Paris's rows";
}

TEST_F(SubformDetail, TheRowsOfAGrowingSubformGoOnAtTheTopOfTheNextPage) {
  StoreForms(kResizeGrowV);
  std::vector<std::string> many;
  for (int i = 1; i <= 60; ++i) many.push_back("P" + std::to_string(i));
  Outcome o = RunLines(Cities({{"Paris", many}, {"Rome", {"Fay"}}}), {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["printed"], "1");
  const int pages = PageCount();
  ASSERT_GE(pages, 2) << "60 rows of 20 pixels do not fit on a page";
  std::vector<std::string> texts;
  for (int p = 1; p <= pages; ++p) texts.push_back(Text(p));
  for (const std::string& name : many) {
    int found = 0;
    for (const std::string& t : texts) found += Has(t, name) ? 1 : 0;
    EXPECT_EQ(found, 1) << name << " is printed once";
  }
  ASSERT_EQ(pages, 3) << "Paris's rows on two pages, and Rome on a page of its own after a detail taller than a page";
  EXPECT_TRUE(Has(texts[0], "P1"));
  EXPECT_TRUE(Has(texts[1], "P60"));
  EXPECT_TRUE(Has(texts[2], "Rome") && Has(texts[2], "Fay")) << texts[2];
  // The square below Paris's subform follows its last row on the second page, below its header.
  DecodedImage second;
  ASSERT_TRUE(Render(2, &second));
  const std::vector<int> below = BelowTops(second);
  ASSERT_EQ(below.size(), 1u);
  size_t rowsThere = 0;
  for (const std::string& name : many) rowsThere += Has(texts[1], name) ? 1 : 0;
  EXPECT_NEAR(below[0], kMarginTop + kCityHeader + int(rowsThere) * kRowHeight + (kBelowTop - kFrameBottom), 2)
      << rowsThere << " rows on the second page";
}

// Marked to continue, the frame prints Paris's first 35 people, and the detail prints again on the
// next page with the other 25 in its frame; Rome follows on a page of its own.
TEST_F(SubformDetail, ASubformMarkedToContinueGoesOnInItsFrameOnTheNextPage) {
  CheckFrameOverPages({kSubformPrintContinues, 25, 3});
}

// Not marked, the people past the frame's end are not printed.
TEST_F(SubformDetail, ASubformNotMarkedToContinuePrintsWhatFitsInItsFrameOnly) { CheckFrameOverPages({0, 0, 2}); }

// The rows form's break area 1 closes each page of a growing subform's rows, and its break area
// 2 follows the last row of each city once.
TEST_F(SubformDetail, AGrowingSubformsBreakAreasCloseItsPagesAndItsList) {
  Geometry g;
  g.rowBreaks = true;
  StoreForms(kResizeGrowV, g);
  std::vector<std::string> many;
  for (int i = 1; i <= 60; ++i) many.push_back("P" + std::to_string(i));
  Outcome o = RunLines(Cities({{"Paris", many}, {"Rome", {"Fay"}}}), {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["printed"], "1");
  const int pages = PageCount();
  ASSERT_GE(pages, 2);
  auto count = [](const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word + "\n"); at != std::string::npos; at = text.find(word + "\n", at + 1)) ++n;
    return n;
  };
  int listed = 0, continuedPages = 0;
  for (int p = 1; p <= pages; ++p) {
    const std::string text = Text(p);
    listed += count(text, "listed");
    const bool paris60 = Has(text, "P60"), parisRows = Has(text, "P1") || Has(text, "P30") || paris60;
    if (Has(text, "continued")) {
      ++continuedPages;
      EXPECT_FALSE(paris60) << "page " << p << " ends Paris's list:\n" << text;
      // The area follows the page's last row.
      size_t lastRow = 0;
      for (const std::string& name : many)
        if (const size_t at = text.find(name + "\n"); at != std::string::npos) lastRow = std::max(lastRow, at);
      EXPECT_GT(text.find("continued\n"), lastRow) << text;
    } else if (parisRows) {
      EXPECT_TRUE(paris60) << "page " << p << " has Paris's rows and is not closed:\n" << text;
    }
    if (paris60) EXPECT_GT(text.find("listed\n"), text.find("P60\n")) << text;
    if (Has(text, "Fay")) EXPECT_GT(text.find("listed\n"), text.find("Fay\n")) << text;
  }
  EXPECT_EQ(listed, 2) << "once after each city's rows";
  EXPECT_GE(continuedPages, 1) << "Paris's rows run over a page end";
}

// A row's own subform over the cities (population matching the person's age) would select the
// cities the run goes through: it is left out, and every city prints.
TEST_F(SubformDetail, ASubformOverATableAnOuterLevelPrintsIsLeftOut) {
  StoreForms(kResizeGrowV);
  SetFieldWord(fDescriptors[1], kPopulation, kFieldEntryRelatedTable, kPeople);
  SetFieldWord(fDescriptors[1], kPopulation, kFieldEntryRelatedField, kAge);
  FormBytes rows;
  rows.Head(1);
  rows.Field(1, 0, kRowHeight - 1, 150, 0, kName, nullptr, std::string(), std::string(), 0);
  rows.Entry(11).Rect(1, 160, kRowHeight - 1, 300).Word(0).Byte(0).Byte(0).Word(-kCities).Zeros(34);
  rows.End();
  Replace(kFormResourceType, kRowsForm, rows.bytes);
  const std::vector<std::string> lines{
      "%NEW CURRENT RECORD%([2])", "[2:1]:=\"Paris\"", "[2:2]:=30", "%STORE CURRENT RECORD%([2])",
      "%NEW CURRENT RECORD%([2])", "[2:1]:=\"Rome\"", "%STORE CURRENT RECORD%([2])",
      "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=30", "[1:5]:=\"Paris\"", "%STORE CURRENT RECORD%([1])",
      "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Fay\"", "[1:5]:=\"Rome\"", "%STORE CURRENT RECORD%([1])",
      "%SELECT WHOLE TABLE%([2])", "%ORDER BY%([2];[2:1];>)", "%PRINT SELECTION%([2];>)", "printed:=OK"};
  Outcome o = RunLines(lines, {"printed"});
  ASSERT_EQ(o.error, 0);
  const std::string text = Text(1);
  for (const char* name : {"Paris", "Ann", "Rome", "Fay"}) EXPECT_TRUE(Has(text, name)) << name << " in:\n" << text;
}

// A subform over the people's subtable of children prints, in its frame, the person's children.
TEST_F(SubformDetail, ASubformOfASubtableFieldPrintsTheSubrecordsThatFitInItsFrame) {
  constexpr int16_t kKidList = 9, kKidRows = 53, kPersonDetail = 120;
  std::vector<uint8_t> people{1, 0, 1, 0, 1, 0};
  const std::vector<uint8_t> output = Entry("Output", kOutputForm, kHeader, kPersonDetail);
  people.insert(people.end(), output.begin(), output.end());
  Replace(kTableFormListType, kFormList, people);
  FormBytes person;
  person.Head(1);
  person.Field(kHeader + 2, 10, kHeader + 18, 150, 0, kName, nullptr, std::string(), std::string(), 0);
  // The subform's 48 bytes: its frame, flags, entry bytes, the subtable field, selection mode,
  // frame flag, border, then the detail form's and the list form's names.
  person.Entry(11).Rect(kHeader + 22, 20, kHeader + 22 + 2 * kRowHeight, 300).Word(0).Byte(0).Byte(0).Word(kKids);
  person.Byte(0).Byte(0).Word(0);
  const size_t names = person.bytes.size();
  person.Zeros(12).Byte(7);
  for (char c : std::string("KidRows")) person.Byte(uint8_t(c));
  person.Zeros(names + 30 - person.bytes.size());
  person.End();
  Replace(kFormResourceType, kOutputForm, person.bytes);

  const int16_t list = kKidList;
  std::memcpy(*fSubtables[0] + kDescriptorFieldListNumber, &list, 2);
  std::vector<uint8_t> kidList{1, 0, 1, 0, 1, 0};
  const std::vector<uint8_t> kidEntry = Entry("KidRows", kKidRows, 0, kRowHeight);
  kidList.insert(kidList.end(), kidEntry.begin(), kidEntry.end());
  Replace(kTableFormListType, kKidList, kidList);
  FormBytes kid;
  kid.Head(1);
  kid.Field(1, 0, kRowHeight - 1, 150, 0, kKidName, nullptr, std::string(), std::string(), 0);
  kid.End();
  Replace(kFormResourceType, kKidRows, kid.bytes);

  std::vector<std::string> lines{"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\""};
  for (const char* name : {"Kim", "Lou", "Max"})
    lines.insert(lines.end(), {"%APPEND SUBRECORD%([1:6])", std::string("[1:6:1]:=\"") + name + "\""});
  lines.insert(lines.end(), {"%STORE CURRENT RECORD%([1])", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Bob\"",
                             "%APPEND SUBRECORD%([1:6])", "[1:6:1]:=\"Ned\"", "%STORE CURRENT RECORD%([1])",
                             "%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:1];>)", "%PRINT SELECTION%([1];>)",
                             "printed:=OK"});
  Outcome o = RunLines(lines, {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["printed"], "1");
  ASSERT_EQ(PageCount(), 1);
  const std::string text = Text(1);
  EXPECT_TRUE(Has(text, "Kim") && Has(text, "Lou")) << text;
  EXPECT_FALSE(Has(text, "Max")) << "two rows fit in the frame:\n" << text;
  EXPECT_TRUE(Has(text, "Ned")) << text;
  EXPECT_LT(text.find("Lou\n"), text.find("Bob\n")) << text;
}

}  // namespace
