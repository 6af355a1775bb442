/*
 * Checks commands alone, in groups and as a manager loads them from resource files. A command
 * holds a value and tells its listeners and menus when the value or its enabled state changes; the
 * Listening fixture replaces the display hooks to write those calls down. A group and its members
 * are linked both ways, so a change on one side shows on the other. The file tests write command
 * lists into a new resource file, save it and build a VCommandMgr on it, then check numbers, names
 * and links.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/streams/tests/FileFixture.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VLong.h"
#include "toolbox/views/CommandDisplayServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VCommandMgr.h"
#include "toolbox/views/VView.h"

namespace {

// Makes the short texts the tests hand in; Utf8Of turns them back with the same character set, so
// both ends of a comparison agree.
VStr<80> Words(const char* text) {
  VStr<80> value;
  value.FromCString(text, kCharSetAnsi);
  return value;
}

std::string Utf8Of(const VString& text) {
  char buffer[256] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetAnsi);
  return buffer;
}

// What the command tells the views that show it, as the controls and menus would hear it.
struct Heard {
  std::vector<std::string> calls;
};
// The hooks are plain functions with no place for a context, so they find the running test's
// record here. It is set just between SetUp and TearDown.
Heard* gHeard = nullptr;

void HeardEnabled(VFrame*, bool enabled, int16_t) { gHeard->calls.push_back(enabled ? "enabled" : "disabled"); }
void HeardRefresh(VFrame*, int16_t mode) { gHeard->calls.push_back("refresh " + std::to_string(mode)); }
void HeardForget(VFrame*, VCommand*) { gHeard->calls.push_back("forget"); }
void HeardMenu(VObject*, VCommand* command) { gHeard->calls.push_back("menu " + std::to_string(command->GetNumber())); }
void HeardMenuForget(VObject*, VCommand*) { gHeard->calls.push_back("menu forget"); }

// Puts the recording hooks in place of the installed ones for one test.
class Listening : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Installed<CommandDisplayServices>();
    // Set before the hooks go in, because they use the pointer without a check. TearDown keeps the
    // reverse order: hooks out first, then the pointer cleared.
    gHeard = &heard;
    InstallHook<CommandDisplayServices>({
        .setControlEnabled = HeardEnabled,
        .refreshControl = HeardRefresh,
        .forgetControlCommand = HeardForget,
        .menuCommandChanged = HeardMenu,
        .menuBarCommandChanged = HeardMenu,
        .forgetMenuCommand = HeardMenuForget,
    });
  }
  void TearDown() override {
    InstallHook<CommandDisplayServices>(saved);
    gHeard = nullptr;
  }
  Heard heard;
  CommandDisplayServices saved{};
};

TEST_F(Listening, ACommandTellsItsListenersAndMenusButNotTheSender) {
  VCommand command(12, Words("Bold"), false);
  VFrame control, sender;
  VObject menu;
  command.AddListener(&control);
  command.AddListener(&control);
  command.AddListener(&sender);
  command.AddMenu(&menu);
  EXPECT_EQ(command.GetListeners().GetCount(), 2) << "a listener is there once";
  // Sent by one of the two listeners, the change is told to the other one alone: a single refresh,
  // with the redraw mode 1 passed on, and then the menu.
  command.SetLong(&sender, 1, kRedrawLater);
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"refresh 1", "menu 12"}));
  heard.calls.clear();
  command.SetLong(&sender, 1, kRedrawLater);
  EXPECT_TRUE(heard.calls.empty()) << "the value it already has changes nothing";
  command.SetEnabled(false, kRedrawLater);
  // Just the first call is looked at; others may follow it.
  EXPECT_EQ(heard.calls.front(), "disabled");
  EXPECT_FALSE(command.IsEnabled());
  heard.calls.clear();
  command.SetEnabled(false, kRedrawLater);
  EXPECT_TRUE(heard.calls.empty());
  command.RemoveListener(&sender);
  heard.calls.clear();
  {
    // The inner block ends this command's life while the control and menu still exist, so its
    // destructor is what gets heard.
    VCommand leaving(13);
    leaving.AddListener(&control);
    leaving.AddMenu(&menu);
  }
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"forget", "menu forget"})) << "a command that goes first unlinks them";
}

TEST(VCommand, AGroupsMixedValueMarksEveryMember) {
  // The group is declared before its members and so is destroyed after them, which lets a member
  // leave its group when it goes.
  VCommand group(100, Words("Align"), true);
  VCommand left(101), right(102);
  for (VCommand* member : {&left, &right}) {
    // Both links are needed: the member must know its group and the group must list the member.
    member->SetGroupCommand(&group);
    group.AddMember(member);
  }
  // Mixed gives the members 2, which is neither on nor off. Setting the group to 102 instead turns
  // on the member with that number and turns off the rest.
  group.SetLong(nullptr, kGroupMixed, kRedrawLater);
  EXPECT_EQ(left.GetLong(), 2);
  EXPECT_EQ(right.GetLong(), 2);
  group.SetLong(nullptr, 102, kRedrawLater);
  EXPECT_EQ(left.GetLong(), 0);
  EXPECT_EQ(right.GetLong(), 1);
}

TEST(VCommand, SwitchingOnAMemberSwitchesTheOthersOffAndNamesItInTheGroup) {
  VCommand group(100, Words("Align"), true);
  VCommand left(101), centre(102), right(103);
  for (VCommand* member : {&left, &centre, &right}) {
    member->SetGroupCommand(&group);
    group.AddMember(member);
  }
  left.SetLong(nullptr, 1, kRedrawLater);
  // Three effects follow from this one call: 7 is stored as 1, left, which was on, goes to 0, and
  // the group takes the number 102 as its value.
  centre.SetLong(nullptr, 7, kRedrawLater);
  EXPECT_EQ(centre.GetLong(), 1) << "a member that is on holds 1";
  EXPECT_EQ(left.GetLong(), 0);
  EXPECT_EQ(right.GetLong(), 0);
  EXPECT_EQ(group.GetLong(), 102);
  VCommand other(104);
  other.SetGroupCommand(&group);  // as the manager joins them: a member leaves its group when it goes
  group.AddMember(&other);
  EXPECT_EQ(group.GetMembers().GetCount(), 4);
  // This command was not made as a group, so the call adds nothing.
  other.AddMember(&left);
  EXPECT_EQ(other.GetMembers().GetCount(), 0) << "only a group keeps members";
}

TEST(VCommand, TextsAndChoices) {
  VCommand command(5);
  // A command made from a number alone has no value yet, and its text reads as empty.
  EXPECT_TRUE(command.IsValueNull());
  VStr<80> text;
  command.GetValueText(text);
  EXPECT_EQ(text.GetLength(), 0);
  command.SetText(nullptr, Words("Courier"), kRedrawLater);
  command.GetValueText(text);
  EXPECT_EQ(Utf8Of(text), "Courier");
  command.ClearValue(nullptr, kRedrawLater);
  // After clearing, the value object is still there but is null.
  EXPECT_TRUE(command.GetValue()->IsNull());
  auto* choices = new VArrayString(0);
  choices->AppendString(Words("Small"), false);
  choices->AppendString(Words("Large"), false);
  command.SetValueArray(choices, false);
  // Choices count from 1, so 2 is "Large". Asking for the index with null looks up the current
  // value, and a text that is not among the choices gives 0.
  command.SelectChoice(nullptr, 2, kRedrawLater);
  command.GetValueText(text);
  EXPECT_EQ(Utf8Of(text), "Large");
  EXPECT_EQ(command.FindChoiceIndex(nullptr), 2);
  const VStr<80> absent = Words("Medium");
  EXPECT_EQ(command.FindChoiceIndex(&absent), 0);
}

class CommandFile : public FileFixture {
 protected:
  // Writes a command list as a resource: a two-byte count, then entries of 36 bytes with a
  // four-byte number, a length byte and the characters. That leaves 31 characters for a text, and
  // a longer one would run into the next entry. A claimed count of 0 or more replaces the true
  // one, to make a list that lies about its length.
  void AddCommands(VMacResFile& file, int16_t number, const char* name,
                   const std::vector<std::pair<int32_t, std::string>>& entries, int16_t claimed = -1) {
    std::vector<uint8_t> data(2 + entries.size() * 36, 0);
    const int16_t count = claimed >= 0 ? claimed : int16_t(entries.size());
    std::memcpy(data.data(), &count, 2);
    for (size_t i = 0; i < entries.size(); ++i) {
      uint8_t* entry = data.data() + 2 + i * 36;
      std::memcpy(entry, &entries[i].first, 4);
      entry[4] = uint8_t(entries[i].second.size());
      std::memcpy(entry + 5, entries[i].second.data(), entries[i].second.size());
    }
    // Without a name a null pointer is passed on, so the resource stays unnamed.
    const VStr<80> resourceName = Words(name ? name : "");
    ASSERT_EQ(file.AddResourceData(TbFourCC("XCOM"), number, name ? &resourceName : nullptr, data.data(),
                                   int32_t(data.size())),
              number);
  }
};

TEST_F(CommandFile, CommandsComeFromTheirResourceWithGroupsAndReferences) {
  VFile path(FileFixture::Text(Path("commands")), 0, 0, 0);
  VMacResFile file(path, true);
  ASSERT_TRUE(file.IsOpen());
  VArrayString names(0);
  for (const char* n : {"Ctrl", "Alt", "Shift from the file"}) names.AppendString(Words(n), false);
  file.SetStringList(names, 9000, nullptr, TbFourCC("STR#"));
  // Six entries under a claimed count of 7, so reading has to stop where the data ends. Number 0
  // is skipped, -20 makes a group with number 20, and its text "Sizes" is the name of the list
  // that holds its members. ":9000,3" stands for the third text of string list 9000.
  AddCommands(file, 1000, nullptr,
              {{1, "Undo"}, {0, "empty"}, {4, ":9000,3"}, {-20, "Sizes"}, {40000, "too high"}, {9, "Last"}},
              7);
  AddCommands(file, 1001, "Sizes", {{21, "Small"}, {22, "Large"}});
  // The lists are written out before the manager reads them.
  ASSERT_EQ(file.UpdateFile(), 0);
  VCommandMgr manager(&file, 1000);
  EXPECT_EQ(manager.GetCount(), 22) << "the highest number, the members' included";
  ASSERT_NE(manager.GetCommand(4), nullptr);
  VStr<80> name;
  manager.GetCommand(4)->GetName(name);
  EXPECT_EQ(Utf8Of(name), "Shift from the file") << "a colon reference reads the string list";
  // Number 2 is in no list. Below 1 and above the count of 22 there is no command either.
  EXPECT_EQ(manager.GetCommand(2), nullptr);
  EXPECT_EQ(manager.GetCommand(0), nullptr);
  EXPECT_EQ(manager.GetCommand(23), nullptr);
  VCommand* group = manager.GetCommand(20);
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->IsGroup());
  ASSERT_EQ(group->GetMembers().GetCount(), 2);
  ASSERT_NE(manager.GetCommand(22), nullptr);
  EXPECT_EQ(manager.GetCommand(22)->GetGroupCommand(), group);
  EXPECT_NE(manager.GetCommand(9), nullptr) << "an entry above the highest number is passed over, not the rest";
}

// Crafted lists that name a command twice: each number keeps one live command, every group lists
// only live members and every member names a live group or none.
TEST_F(CommandFile, ANumberNamedTwiceLeavesGroupsAndMembersConsistent) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, std::string>> top, members;
    int32_t group, memberCount;
  };
  // In the third case 21 is a member first and a plain command later, so the group keeps 22 alone.
  // In the last, group 30 with its member 31 is replaced by a member of group 20, so 31 must not
  // go on naming the old group.
  const Case kCases[] = {
      {"a group listing itself", {{-20, "Sizes"}}, {{20, "Self"}, {21, "Small"}}, 20, 1},
      {"a member listed twice", {{-20, "Sizes"}}, {{21, "Small"}, {21, "Again"}}, 20, 1},
      {"a later entry replacing a member", {{-20, "Sizes"}, {21, "Plain"}}, {{21, "Small"}, {22, "Large"}}, 20, 1},
      {"a later group replacing a group", {{-20, "Sizes"}, {-20, "Sizes"}}, {{21, "Small"}}, 20, 1},
      {"a member replacing an earlier group", {{-30, "Other"}, {-20, "Sizes"}}, {{30, "Taken"}}, 20, 1},
  };
  int index = 0;
  for (const auto& c : kCases) {
    // The index gives the cases separate files, so no lists are left over from the one before.
    VFile path(FileFixture::Text(Path("crafted" + std::to_string(index++))), 0, 0, 0);
    auto file = std::make_unique<VMacResFile>(path, true);
    ASSERT_TRUE(file->IsOpen());
    AddCommands(*file, 1000, nullptr, c.top);
    AddCommands(*file, 1001, "Sizes", c.members);
    // Named by the last case alone; the others do not refer to it.
    AddCommands(*file, 1002, "Other", {{31, "Lone"}});
    ASSERT_EQ(file->UpdateFile(), 0);
    auto manager = std::make_unique<VCommandMgr>(file.get(), 1000);
    VCommand* group = manager->GetCommand(c.group);
    ASSERT_NE(group, nullptr) << c.what;
    EXPECT_TRUE(group->IsGroup()) << c.what;
    EXPECT_EQ(group->GetGroupCommand(), nullptr) << c.what;
    EXPECT_EQ(group->GetMembers().GetCount(), c.memberCount) << c.what;
    // From the group down: a listed member must be the very command the manager holds under that
    // number, and must name this group.
    for (auto* node = group->GetMembers().GetFirstNode(); node; node = node->next) {
      EXPECT_EQ(manager->GetCommand(node->item->GetNumber()), node->item) << c.what << ": a member that is gone";
      EXPECT_EQ(node->item->GetGroupCommand(), group) << c.what;
    }
    // From the members up, over all numbers: a command that names a group must name the one the
    // manager still holds.
    for (int32_t n = 1; n <= manager->GetCount(); ++n) {
      const VCommand* command = manager->GetCommand(n);
      if (!command || !command->GetGroupCommand()) continue;
      EXPECT_EQ(manager->GetCommand(command->GetGroupCommand()->GetNumber()), command->GetGroupCommand())
          << c.what << ": command " << n << " names a group that is gone";
    }
    // The manager was built on a bare pointer to the file, so it goes before the file does.
    manager.reset();
  }
}

// The list itself named as a group's member list is read once, and what follows the group is kept.
TEST_F(CommandFile, AGroupNamingItsOwnListHasNoMembersAndTheListReadsOn) {
  VFile path(FileFixture::Text(Path("own-list")), 0, 0, 0);
  VMacResFile file(path, true);
  ASSERT_TRUE(file.IsOpen());
  // The list is called "Sizes" and its group looks for members in "Sizes", so following the name
  // would lead back into the same list without end.
  AddCommands(file, 1000, "Sizes", {{-20, "Sizes"}, {9, "Last"}});
  ASSERT_EQ(file.UpdateFile(), 0);
  VCommandMgr manager(&file, 1000);
  ASSERT_NE(manager.GetCommand(20), nullptr);
  EXPECT_TRUE(manager.GetCommand(20)->IsGroup());
  EXPECT_EQ(manager.GetCommand(20)->GetMembers().GetCount(), 0);
  ASSERT_NE(manager.GetCommand(9), nullptr);
  VStr<80> name;
  manager.GetCommand(9)->GetName(name);
  EXPECT_EQ(Utf8Of(name), "Last");
  EXPECT_EQ(manager.GetCommand(9)->GetGroupCommand(), nullptr);
}

TEST_F(CommandFile, EditStatesNameUndoAndRedoAndSwitchTheEditCommands) {
  VFile path(FileFixture::Text(Path("edit")), 0, 0, 0);
  VMacResFile file(path, true);
  ASSERT_TRUE(file.IsOpen());
  AddCommands(file, 1000, nullptr,
              {{1, "Undo"}, {2, "Redo"}, {3, "Cut"}, {4, "Copy"}, {5, "Paste"}, {6, "Clear"}, {7, "Select All"}});
  VCommandMgr manager(&file, 1000);
  ASSERT_EQ(manager.GetCount(), 7);
  // Command n has bit n - 1, so seven enabled commands give 127.
  EXPECT_EQ(manager.GetEditStates(), 127) << "commands start enabled";
  // 1 | 16 leaves commands 1 and 5 enabled and switches off the other five. The result is true
  // because states changed.
  EXPECT_TRUE(manager.SetEditStates(1 | 16, Words("Undo Typing"), Words("Can't Redo"), kRedrawLater));
  EXPECT_EQ(manager.GetEditStates(), 1 | 16);
  EXPECT_TRUE(manager.IsEditCommandEnabled(5));
  EXPECT_FALSE(manager.IsEditCommandEnabled(2));
  VStr<80> name;
  manager.GetCommand(1)->GetName(name);
  EXPECT_EQ(Utf8Of(name), "Undo Typing");
  EXPECT_FALSE(manager.SetEditStates(1 | 16, Words("Undo"), Words("Redo"), 0)) << "mode 0 and the same bits";
  manager.GetCommand(1)->GetName(name);
  EXPECT_EQ(Utf8Of(name), "Undo") << "the names are set all the same";
  // Clear takes the commands out of the manager, so a number that was valid before now gives null.
  manager.Clear();
  EXPECT_EQ(manager.GetCommand(1), nullptr);
}

}  // namespace
