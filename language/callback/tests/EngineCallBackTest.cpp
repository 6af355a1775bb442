#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "language/callback/EngineCallBack.h"
#include "language/callback/SelectorTable.h"
#include "platform/host/HostLibraries.h"
#include "toolbox/text/tests/SpellingInTempFolder.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineCallBacks.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(DispatchEngineCallBack, SelectorsWithoutAServiceAnswerMinusOne) {
  // Selector 6 has a service: table 0 lies outside the structure.
  const struct {
    int16_t selector;
    int16_t error;
  } cases[] = {{0, kEngineNotAvailable}, {602, kEngineNotAvailable}, {-32768, kEngineNotAvailable},
               {33, kEngineNotAvailable}, {6, kEngineBadTable}, {-6, kEngineBadTable}};
  for (const auto& c : cases) {
    const int16_t selector = c.selector;
    EngineBlock block;
    block.error = 77;
    block.record = 12345;
    DispatchEngineCallBack(selector, &block);
    EXPECT_EQ(block.error, c.error) << selector;
    EXPECT_EQ(block.formMarker, 1) << selector;
    EXPECT_EQ(block.record, 12345) << "nothing else changes";
  }
}

TEST(DispatchEngineCallBack, CompressionAnswersTheSameForBothSigns) {
  Bytes data(4000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t("abcabd"[i % 6]);
  Bytes out[2] = {Bytes(8000), Bytes(8000)};
  int16_t selectors[2] = {kSelCompressBlock, int16_t(-kSelCompressBlock)};
  for (int k = 0; k < 2; ++k) {
    EngineBlock block;
    block.flag = 1;
    block.first = reinterpret_cast<intptr_t>(data.data());
    block.second = reinterpret_cast<intptr_t>(out[k].data());
    block.fourth = 4000;
    block.fifth = 8000;
    DispatchEngineCallBack(selectors[k], &block);
    EXPECT_EQ(block.error, 0);
    EXPECT_GT(block.fifth, 0);
    out[k].resize(size_t(block.fifth));
  }
  EXPECT_EQ(out[0], out[1]);
}

TEST(VEngine, BothMethodsRoundTripThroughTheCallBack) {
  Bytes data(32768);
  std::mt19937 random(3);
  for (auto& b : data) b = uint8_t('a' + random() % 4);
  for (int32_t method : {kEngineCoderCompact, kEngineCoderFast}) {
    Bytes packed(65536);
    int32_t c = VEngine::Compress(method, data.data(), 32768, packed.data());
    ASSERT_GT(c, 0) << method;
    EXPECT_LT(c, 32768);
    Bytes back(32768);
    EXPECT_EQ(VEngine::Expand(method, packed.data(), c, back.data(), 32768), 32768) << method;
    EXPECT_EQ(back, data) << method;
  }
}

TEST(VEngine, DataThatDoesNotShrinkAnswersZero) {
  Bytes data(32768);
  std::mt19937 random(4);
  for (auto& b : data) b = uint8_t(random());
  Bytes packed(65536);
  EXPECT_EQ(VEngine::Compress(kEngineCoderCompact, data.data(), 32768, packed.data()), 0);
  EXPECT_EQ(VEngine::Compress(kEngineCoderFast, data.data(), 32768, packed.data()), 0);
  EXPECT_EQ(VEngine::Compress(kEngineCoderFast, data.data(), 0, packed.data()), 0);
}

int gCalls = 0;
int16_t gLastSelector = 0;
void CountingEntry(int16_t selector, EngineBlock* block) {
  ++gCalls;
  gLastSelector = selector;
  DispatchEngineCallBack(selector, block);
}

TEST(VEngine, EveryOperationGoesThroughTheInstalledEntry) {
  VEngine::SetCallBack(CountingEntry);
  Bytes data(1000, 'z');
  Bytes packed(2000);
  gCalls = 0;
  EXPECT_GT(VEngine::Compress(kEngineCoderCompact, data.data(), 1000, packed.data()), 0);
  EXPECT_EQ(gCalls, 1);
  gCalls = 0;
  VEngine::Idle(3);
  EXPECT_EQ(gCalls, 3);
  EXPECT_EQ(gLastSelector, -kSelYieldIfSliceOver);
  VEngine::Idle(0);
  EXPECT_EQ(gCalls, 4);
  EXPECT_EQ(gLastSelector, -kSelYield);
  VStr<255> text;
  text.FromCString("1:02:03", kCharSetAnsi);
  EXPECT_EQ(ConvertTextToTime(text), 3723) << "read by the language";
  EXPECT_EQ(gCalls, 5);
  EXPECT_EQ(gLastSelector, kSelTextToValue);
  VEngine::SetCallBack(DispatchEngineCallBack);
}

}  // namespace

namespace {

// Which program serves each of these selectors: the field menus, the method text and the forms'
// descriptions belong to the client (601 is accepted with nothing to do in the server).
TEST(SelectorTable, TheStructureDialogAndTaskSelectorsAreServedInTheirPrograms) {
  const struct {
    int16_t selector;
    bool client, server;
  } cases[] = {
      {kSelSetMethodText, true, false},       {kSelPopupFieldMenu, true, false},
      {kSelPopupTableFieldMenu, true, false}, {kSelGetEngineTables, true, true},
      {kSelFormulaToTextEdit, true, true},    {kSelSortLinkedArraysInDialog, true, true},
      {kSelUserInTableGroup, true, true},     {kSelDescribeForms, true, true},
      {kSelWaitNextEvent, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindSelectorService(c.selector, false) != nullptr, c.client) << c.selector;
    EXPECT_EQ(FindSelectorService(c.selector, true) != nullptr, c.server) << c.selector;
  }
}

}  // namespace

// A plug-in asking for the spelling library gets the one the program binds, loaded at its demand,
// with the context and user dictionary the program's own checks use.
TEST(DispatchEngineCallBack, TheSpellingLibraryIsHandedOverWithItsContextAndUserDictionary) {
  constexpr int16_t kSelSpellingLibrary = -565;
  SpellingInTempFolder spelling;
  ASSERT_TRUE(spelling.loaded);
  ShutDownSpelling();  // the selector itself loads it
  EngineBlock block;
  DispatchEngineCallBack(kSelSpellingLibrary, &block);
  ASSERT_EQ(block.error, 0);
  const SpellLibraryHandOver bound = HandOverSpellLibrary();
  ASSERT_NE(bound.library, nullptr);
  EXPECT_EQ(block.handle, reinterpret_cast<intptr_t>(bound.library));
  EXPECT_NE(block.first, 0);
  EXPECT_EQ(block.first, reinterpret_cast<intptr_t>(bound.context));
  EXPECT_NE(block.second, 0);
  EXPECT_EQ(block.second, UserDictionaryId());
  // What the plug-in got is the library itself: its entries are found in it.
  EXPECT_NE(GetProcAddress(reinterpret_cast<HMODULE>(block.handle), "Spell_Check"), nullptr);
}

namespace {

// The numbers the selector table lists, as ranges: each is served in the client; every other
// number from 1 to 601 has no service there and answers -1. Control tracking (300), without
// control records in the porting layer, is not served; the database choice (220) is served by its
// refusal, as it would close the database under its users.
TEST(SelectorTable, EveryListedSelectorIsServedInTheClientAndNoOther) {
  const struct {
    int16_t first, last;
  } kListed[] = {{1, 32},    {36, 36},   {39, 97},   {100, 105}, {112, 122}, {125, 132}, {134, 136},
                 {143, 151}, {153, 159}, {161, 186}, {200, 264}, {300, 363}, {379, 385}, {392, 403},
                 {405, 428}, {432, 434}, {436, 442}, {445, 449}, {500, 539}, {550, 567}, {581, 601}};
  const int16_t kNotServed[] = {300};
  int listed = 0;
  for (int16_t n = 1; n <= kLastSelector; ++n) {
    bool inTable = false;
    for (const auto& r : kListed) inTable = inTable || (n >= r.first && n <= r.last);
    listed += inTable ? 1 : 0;
    const bool left = std::find(std::begin(kNotServed), std::end(kNotServed), n) != std::end(kNotServed);
    EXPECT_EQ(FindSelectorService(n, false) != nullptr, inTable && !left) << "selector " << n;
    if (inTable) continue;
    EngineBlock block;
    DispatchEngineCallBack(n, &block);
    EXPECT_EQ(block.error, kEngineNotAvailable) << "selector " << n;
  }
  EXPECT_EQ(listed, 428);
  for (bool server : {false, true}) {
    EngineBlock block;
    ASSERT_NE(FindSelectorService(220, server), nullptr) << server;
    DispatchEngineCallBack(220, &block);
    EXPECT_EQ(block.error, kDatabaseStillInUse) << "choosing the database again is refused, never run";
  }
}

}  // namespace
