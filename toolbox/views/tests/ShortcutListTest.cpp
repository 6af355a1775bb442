/*
 * Checks that shortcuts stored as a resource come back with the same commands, keys and flags,
 * even when the count claims more than the data holds. The test adds the resource and updates the
 * file, looks at the bytes on disk, and then loads a list through LoadShortcutList.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/streams/tests/FileFixture.h"
#include "toolbox/views/ShortcutList.h"

namespace {

class ShortcutList : public FileFixture {};

TEST_F(ShortcutList, ShortcutsComeFromTheirResource) {
  VFile path(Text(Path("keys")), 0, 0, 0);
  VMacResFile file(path, true);
  ASSERT_TRUE(file.IsOpen());
  // Given in host order: two shortcuts, the count claims three.
  uint8_t keys[14] = {};
  // The data is a 2-byte count, then 6 bytes a shortcut: a 4-byte command, the key and a flag
  // byte. 2 + 2 * 6 fills the 14 bytes, so a third shortcut would start past the end.
  const int16_t count = 3;
  const int32_t commands[2] = {1001, 1002};
  std::memcpy(keys, &count, 2);
  std::memcpy(keys + 2, &commands[0], 4);
  keys[6] = 'N';
  // 0x80 is read back as the command key; in the second shortcut 0x40 is the option key.
  keys[7] = 0x80 | 0x10 | 0x04;
  std::memcpy(keys + 8, &commands[1], 4);
  keys[12] = 'O';
  keys[13] = 0x40 | 0x02;
  ASSERT_EQ(file.AddResourceData(TbFourCC("XKEY"), 1000, nullptr, keys, sizeof keys), 1000);
  ASSERT_EQ(file.UpdateFile(), 0);
  const std::string stored = ReadFile("keys.RSR");
  // The length 7 is given because the bytes contain zeros, where a plain C string would end: 00 03
  // for the count, 00 00 03 E9 for 1001, then the key.
  EXPECT_NE(stored.find(std::string("\0\x03\0\0\x03\xe9N", 7)), std::string::npos) << "the file keeps it big-endian";
  file.ReleaseResourceByID(TbFourCC("XKEY"), 1000);
  VArrayListPtrOf<VShortcut*> list;
  list.Add(new VShortcut(1, 'x', false, false, false, 0));
  ASSERT_TRUE(LoadShortcutList(list, file, 1000));
  ASSERT_EQ(list.GetCount(), 2) << "the list is emptied first and read as far as the data goes";
  const VShortcut* first = list.GetNth(1);
  EXPECT_EQ(first->GetCommand(), 1001);
  EXPECT_EQ(first->GetKeyType(), 'N');
  EXPECT_TRUE(first->IsCommand());
  EXPECT_FALSE(first->IsOption());
  EXPECT_EQ(first->GetValue(), 1) << "bit 4 is the value flag";
  EXPECT_EQ(first->GetModifiers(), kKeyCommand | kKeyOptionMatters) << "bit 2 makes Alt matter";
  const VShortcut* second = list.GetNth(2);
  EXPECT_EQ(second->GetCommand(), 1002);
  EXPECT_TRUE(second->IsOption());
  EXPECT_EQ(second->GetValue(), 0);
  EXPECT_EQ(second->GetModifiers(), kKeyOption | kKeyShiftMatters) << "bit 1 makes Shift matter";
  EXPECT_FALSE(LoadShortcutList(list, file, 1001));
  EXPECT_EQ(list.GetCount(), 2) << "a missing resource leaves the list";
}

}  // namespace
