/*
 * Exercises keyboard switching, the loading of keyboard settings, the dialect table and the list
 * of locale names. Switching is judged by the layout the host reports as active, which is state
 * shared by the whole process, so tests first load a different layout where they need to see a
 * change. For the settings a call-back stands in for the engine: it answers from gEngine and
 * records there what the toolbox asked, stored and handed back. The locale name test writes its
 * table into a resource file of its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/HostKeyboard.h"
#include "platform/porting/TbMemory.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/DialectTable.h"
#include "toolbox/system/IntlLocaleNames.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VKeyboardManager.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VText.h"

namespace {

std::string ActiveLayout() {
  // A layout name is eight hexadecimal digits and a terminating zero.
  char name[9];
  GetKeyboardLayoutNameA(name);
  return name;
}

std::string Utf8(const VString& text) {
  char out[256];
  text.ToCString(out, sizeof out, kCharSetUtf8);
  return out;
}

VText Text(const char* s) {
  VText t;
  t.FromCString(s, kCharSetUtf8);
  return t;
}

// The layout is changed behind the manager's back between two equal requests. Since the second
// request leaves the foreign layout active, the manager must be comparing with the locale it last
// switched to and not with what the host has active.
TEST(Keyboard, ALocaleLoadsItsLayoutOnceUntilAnotherLocaleIsAsked) {
  VKeyboardManager keyboard;
  EXPECT_TRUE(keyboard.SwitchKeyboard(0x040C, 0));
  EXPECT_EQ(ActiveLayout(), "0000040C");
  LoadKeyboardLayoutA("00000407", KLF_ACTIVATE);
  EXPECT_TRUE(keyboard.SwitchKeyboard(0x040C, 0));
  EXPECT_EQ(ActiveLayout(), "00000407") << "the same locale a second time does nothing";
  EXPECT_TRUE(keyboard.SwitchKeyboard(0x0809, 0));
  EXPECT_EQ(ActiveLayout(), "00000809");
}

TEST(Keyboard, TheDefaultLocaleIsTheDefaultManagersAndAFailedLoadStillCounts) {
  VIntlMgr* defaultManager = GetIntlManager(0);
  ASSERT_NE(defaultManager, nullptr);
  char expected[9];
  // Layout names are the locale as eight hexadecimal digits, so 0x0409 becomes "00000409".
  std::snprintf(expected, sizeof expected, "%08X", uint32_t(defaultManager->GetLCID()));
  defaultManager->Release();
  VKeyboardManager keyboard;
  // Another layout is made active first, as otherwise the default one might already be there and
  // the switch would prove nothing.
  LoadKeyboardLayoutA("00000413", KLF_ACTIVATE);
  EXPECT_TRUE(keyboard.SwitchKeyboard(0, 0));
  EXPECT_EQ(ActiveLayout(), expected);
  LoadKeyboardLayoutA("00000413", KLF_ACTIVATE);
  keyboard.SwitchKeyboard(0, 0);
  EXPECT_EQ(ActiveLayout(), "00000413") << "a following call with 0 does nothing";
  // The call still reports success and the locale is recorded as current, although the active
  // layout stays what it was.
  EXPECT_TRUE(keyboard.SwitchKeyboard(0x7FFF0000, 0)) << "a layout that cannot be loaded";
  EXPECT_EQ(ActiveLayout(), "00000413");
  EXPECT_EQ(keyboard.GetCurrentKeyboardLocale(), 0x7FFF0000);
}

// Setting the root's current manager also switches the keyboard. The manager read back is a
// reference the caller has to release, and a null event is answered with false.
TEST(Keyboard, TheCurrentManagerOfTheRootFollowsTheKeyboardsLocale) {
  ASSERT_NE(gIntlManagerRoot, nullptr);
  EXPECT_TRUE(gIntlManagerRoot->SetCurrentManager(0x0407, 0));
  VIntlMgr* current = gIntlManagerRoot->GetCurrentManager();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->GetLCID(), 0x0407);
  current->Release();
  EXPECT_EQ(ActiveLayout(), "00000407");
  EXPECT_FALSE(gIntlManagerRoot->TranslateKeyEvent(nullptr, nullptr));
  // This test uses the root shared by the whole program, so it goes back to the default locale for
  // the tests that follow.
  gIntlManagerRoot->SetCurrentManager(0, 0);
}

// The engine side of the settings, as the call-back answers it: a block, an object, and what the
// toolbox handed back.
struct EngineSide {
  // A status other than 0 tells the toolbox that the engine has no block, which makes it ask for
  // the object instead.
  int16_t blockStatus = -1;
  TbHandle block = nullptr;
  VKeyboardSettings* object = nullptr;
  std::vector<int16_t> selectors;
  // -1 means that nothing was stored; 0 is a real store of settings without mappings, so the two
  // must be kept apart.
  int32_t storedMappings = -1;
  TbHandle disposed = nullptr;
};
EngineSide gEngine;

// Selectors arrive negated and are recorded with their sign turned back, so that tests can compare
// them with the constants.
void KeyboardEngine(int16_t selector, EngineBlock* block) {
  gEngine.selectors.push_back(int16_t(-selector));
  block->error = 0;
  switch (-selector) {
    case kSelKeyboardSettingsBlock:
      block->error = gEngine.blockStatus;
      block->handle = reinterpret_cast<intptr_t>(gEngine.block);
      break;
    case kSelKeyboardSettingsObject:
      block->handle = reinterpret_cast<intptr_t>(gEngine.object);
      // The object is given away once: the toolbox owns it from here, and a second request would
      // get null.
      gEngine.object = nullptr;
      break;
    case kSelSaveKeyboardSettings:
      // Only the count is kept, as the settings belong to the toolbox and may change or go away
      // after the call.
      gEngine.storedMappings = reinterpret_cast<VKeyboardSettingsV2*>(block->handle)->fMappings.GetCount();
      break;
    case kSelDisposeKeyboardSettingsBlock:
      gEngine.disposed = reinterpret_cast<TbHandle>(block->handle);
      break;
    default:
      // An unexpected selector is refused, and it still shows in the recorded list.
      block->error = -1;
  }
}

class KeyboardSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = VEngine::GetCallBack();
    // gEngine is global, so answers and records of an earlier test are wiped before the call-back
    // is installed.
    gEngine = EngineSide{};
    VEngine::SetCallBack(KeyboardEngine);
  }
  void TearDown() override {
    VEngine::SetCallBack(fSaved);
    // The call-back only notes a block that is handed back and does not free it, so the handles
    // are disposed of here, once.
    for (TbHandle h : fHandles) TbDisposeHandle(h);
  }

  struct Entry {
    const char* keyboard;
    int32_t id;
    int32_t dialect;
    const char* dialectName;
    int16_t mode;
  };
  // A block of the older form with its entries at the stride given.
  TbHandle Block(int32_t version, int32_t sync, const std::vector<Entry>& entries, int32_t stride) {
    // Cleared memory matters here: it supplies the terminating zeros of the names and the high
    // bytes of their characters.
    TbHandle data = TbNewHandleClear(int32_t(entries.size()) * stride);
    for (size_t i = 0; i < entries.size(); ++i) {
      uint8_t* e = reinterpret_cast<uint8_t*>(*data) + i * size_t(stride);
      // Each character goes into the low byte of a little-endian 16-bit unit, so 'F' becomes 46
      // 00; this works for ASCII names only.
      for (int k = 0; entries[i].keyboard[k]; ++k) e[2 * k] = uint8_t(entries[i].keyboard[k]);
      std::memcpy(e + kKeyboardEntryIdAt, &entries[i].id, 4);
      std::memcpy(e + kKeyboardEntryDialectCodeAt, &entries[i].dialect, 4);
      for (int k = 0; entries[i].dialectName[k]; ++k) e[kKeyboardEntryDialectNameAt + 2 * k] = uint8_t(entries[i].dialectName[k]);
      std::memcpy(e + kKeyboardEntryModeAt, &entries[i].mode, 2);
    }
    // The 0 after the version is the switching flag, which the tests read back as
    // fSwitchingEnabled. The head refers to the entries by handle, so both handles have to live
    // until the test is over.
    KeyboardSettingsBlock head{version, 0, sync, int32_t(entries.size()), stride, data};
    TbHandle block = TbNewHandle(int32_t(sizeof head));
    std::memcpy(*block, &head, sizeof head);
    fHandles.push_back(data);
    fHandles.push_back(block);
    return block;
  }

  EngineCallBackProc fSaved = nullptr;
  std::vector<TbHandle> fHandles;
};

// The stride of 1100 is given by the block itself, so the second entry starts at byte 1100. A
// reader that assumed a fixed entry size could get the first entry right and still miss the
// second, which is why that one is checked in full.
TEST_F(KeyboardSettingsTest, ABlockIsReadAtItsOwnStrideAndHandedBack) {
  gEngine.blockStatus = 0;
  gEngine.block = Block(3, 5, {{"French", 1, 0x040C, "DC_FRENCH", kKeyboardMappingByName},
                               {"German", 3, 0x0407, "DC_GERMAN", kKeyboardMappingById}},
                        1100);
  VKeyboardManager keyboard;
  keyboard.LoadSettings();
  VKeyboardSettingsV2* settings = keyboard.GetSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->fVersion, 3);
  EXPECT_EQ(settings->fSwitchingEnabled, 0);
  EXPECT_EQ(keyboard.GetKeyboardSync(), 5);
  ASSERT_EQ(settings->fMappings.GetCount(), 2);
  // Positions count from 1, so this is the German entry.
  VKeyboardInfo* second = settings->fMappings.GetNth(2);
  EXPECT_EQ(Utf8(second->fKeyboardName), "German");
  EXPECT_EQ(second->fKeyboardId, 3);
  EXPECT_EQ(second->fDialectCode, 0x0407);
  EXPECT_EQ(Utf8(second->fDialectName), "DC_GERMAN");
  EXPECT_EQ(second->fMappingMode, kKeyboardMappingById);
  EXPECT_EQ(Utf8(settings->fMappings.GetNth(1)->fKeyboardName), "French");
  EXPECT_EQ(gEngine.disposed, gEngine.block);
  EXPECT_EQ(gEngine.storedMappings, -1) << "nothing stored";
}

// Both versions make the loader ignore the block's contents: the one mapping and the sync value 9
// are dropped and the defaults remain, with version 2 and sync -1. The difference is that -1 also
// makes it write those defaults back to the engine.
TEST_F(KeyboardSettingsTest, ABlockOfVersionZeroLoadsNothingAndMinusOneIsStoredAnew) {
  struct Case {
    int32_t version;
    bool stored;
  };
  for (const Case& c : {Case{0, false}, Case{-1, true}}) {
    gEngine = EngineSide{};
    gEngine.blockStatus = 0;
    gEngine.block = Block(c.version, 9, {{"French", 1, 0x040C, "DC_FRENCH", 1}}, kKeyboardEntrySize);
    VKeyboardManager keyboard;
    keyboard.LoadSettings();
    EXPECT_EQ(keyboard.GetSettings()->fMappings.GetCount(), 0) << c.version;
    EXPECT_EQ(keyboard.GetSettings()->fVersion, 2) << c.version;
    EXPECT_EQ(keyboard.GetKeyboardSync(), -1) << c.version;
    // The recorded count is -1 unless a store took place, so any count from 0 up means stored.
    EXPECT_EQ(gEngine.storedMappings >= 0, c.stored) << c.version;
  }
}

TEST_F(KeyboardSettingsTest, WithoutABlockTheFilesObjectIsCopiedAndAnEmptyOneStored) {
  for (int32_t mappings : {1, 0}) {
    // The reset leaves the block status at -1, which sends the loader on to the object.
    gEngine = EngineSide{};
    auto* object = new VKeyboardSettings;
    object->fVersion = 2;
    object->fSwitchingEnabled = 0;
    // A value unlike the default of -1, so that taking it over by mistake would show.
    object->fKeyboardSync = 7;
    for (int32_t i = 0; i < mappings; ++i)
      object->fMappings.InsertLast(new VKeyboardInfo_old(Text("Español"), 8, 0x040A, Text("DC_SPANISH_CASTILLAN"), 1));
    // Ownership passes along with the pointer, so the test does not delete the object.
    gEngine.object = object;
    VKeyboardManager keyboard;
    keyboard.LoadSettings();
    VKeyboardSettingsV2* settings = keyboard.GetSettings();
    EXPECT_EQ(settings->fSwitchingEnabled, 0);
    EXPECT_EQ(settings->fKeyboardSync, -1) << "the keyboard sync is not taken from the object";
    ASSERT_EQ(settings->fMappings.GetCount(), mappings);
    if (mappings) {
      EXPECT_EQ(Utf8(settings->fMappings.GetNth(1)->fKeyboardName), "Español");
    }
    // With one mapping the object is taken as it is and nothing is stored; with none the empty
    // settings are saved once, giving a count of 0.
    EXPECT_EQ(gEngine.storedMappings, mappings ? -1 : 0) << mappings;
    // The order counts as well: block first, then object, then the save if there is one. No
    // request to dispose of a block may appear, as none was delivered.
    std::vector<int16_t> asked{kSelKeyboardSettingsBlock, kSelKeyboardSettingsObject};
    if (mappings == 0) asked.push_back(kSelSaveKeyboardSettings);
    EXPECT_EQ(gEngine.selectors, asked) << mappings;
  }
}

TEST(Keyboard, WithoutAnEngineTheDefaultsStayAndNothingIsStored) {
  VKeyboardManager keyboard;
  keyboard.LoadSettings();
  ASSERT_NE(keyboard.GetSettings(), nullptr);
  EXPECT_EQ(keyboard.GetSettings()->fVersion, 2);
  EXPECT_EQ(keyboard.GetSettings()->fSwitchingEnabled, 1);
  EXPECT_EQ(keyboard.GetSettings()->fKeyboardSync, -1);
  EXPECT_EQ(keyboard.GetSettings()->fMappings.GetCount(), 0);
}

TEST(Keyboard, TheDialectTableNamesEveryDialectWithItsMacintoshLayout) {
  const DialectEntry* table = nullptr;
  // The result is the size in bytes, not the number of entries, and the pointer leads to the table
  // itself and not to a copy.
  EXPECT_EQ(gIntlManagerRoot->GetDialectTable(&table), int32_t(kDialectCount * sizeof(DialectEntry)));
  ASSERT_EQ(table, kDialectTable);
  struct Case {
    int index;
    const char* name;
    int32_t lcid;
    const char* layout;
    int32_t number;
    int32_t flag;
  };
  // Afrikaans and Albanian both have layout number 0, but only the first has a layout, so the flag
  // has to be consulted and not the number.
  const Case kCases[] = {
      {0, "DC_AFRIKAANS", 0x0436, "U.S.", 0, 1},        {1, "DC_ALBANIAN", 0x041C, "", 0, 0},
      {44, "DC_FARSI", 0x0429, "Arabic", -17920, 1},     {49, "DC_FRENCH_SWISS", 0x100C, "Swiss French", 19, 1},
      {65, "DC_KOREAN_JOHAB", 0x0812, "KOREAN", 17408, 1}, {104, "DC_VIETNAMESE", 0x042A, "Vietnamese", -31232, 1},
  };
  for (const Case& c : kCases) {
    const DialectEntry& e = table[c.index];
    EXPECT_STREQ(e.name, c.name) << c.index;
    EXPECT_EQ(e.lcid, c.lcid) << c.name;
    EXPECT_STREQ(e.macLayout, c.layout) << c.name;
    EXPECT_EQ(e.macKeyboard, c.number) << c.name;
    EXPECT_EQ(e.hasMacLayout, c.flag) << c.name;
  }
}

class LocaleNamesTest : public ResourceFilesFixture {};

TEST_F(LocaleNamesTest, EveryEntryOfTheNameTableIsAppended) {
  VArrayLong lcids;
  VArrayString names;
  GetLocaleNames(&lcids, &names);
  // A missing table is no error, and the arrays are simply left as they were.
  EXPECT_EQ(lcids.GetCount(), 0) << "no table: nothing";
  CreateAndOpen("locales.rsrc");
  // The table is a 16-bit count followed by the entries, each a 4-byte locale, a length byte and
  // the name in Mac Roman. With names of 8 and 7 bytes that makes 2 + 13 + 12 = 27 bytes.
  std::string bytes(2, '\0');
  uint16_t count = 2;
  std::memcpy(bytes.data(), &count, 2);
  // Byte 0x8D is the c with cedilla in Mac Roman. The literal is split after it because the
  // following 'a' would otherwise be read as another hexadecimal digit.
  for (auto [lcid, name] : {std::pair<int32_t, std::string>{0x040C, "Fran\x8D" "ais"}, {0x0407, "Deutsch"}}) {
    bytes.append(reinterpret_cast<const char*>(&lcid), 4);
    bytes += char(name.size()) + name;
  }
  TbHandle table = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*table, bytes.data(), bytes.size());
  TbAddResource(table, kTableLocaleNames, kLocaleTablesNumber, nullptr);
  GetLocaleNames(&lcids, &names);
  // Either list may be left out. Names are appended and not replaced, so this second call brings
  // them to four while the locales stay at two.
  GetLocaleNames(nullptr, &names);
  ASSERT_EQ(lcids.GetCount(), 2);
  EXPECT_EQ(lcids.GetLong(1), 0x040C);
  EXPECT_EQ(lcids.GetLong(2), 0x0407);
  ASSERT_EQ(names.GetCount(), 4);
  VText first;
  names.GetString(first, nullptr, 1);
  EXPECT_EQ(Utf8(first), "Français");
  EXPECT_EQ(GetSystemLanguage(), 0);
}

}  // namespace
