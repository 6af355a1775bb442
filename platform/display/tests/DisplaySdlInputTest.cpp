// The SDL2 window's input as SDL hands it over, through the screen's translation into its input:
// the events are built here, as SDL's X11 driver sends them (a key down, then its text), so that
// the key table, the characters and the modifiers are checked without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplaySdlScreen.h"

namespace {

// The event starts zeroed, so the fields not set here, such as the window's ID, are 0. mod is the
// modifier state that comes with the key, so the caller gives the state after the key itself:
// KMOD_LSHIFT when Shift goes down, 0 when it comes up.
SDL_Event Key(Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint16 mod, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Down(SDL_Scancode code, SDL_Keycode sym, Uint16 mod = 0) { return Key(SDL_KEYDOWN, code, sym, mod); }

// Copies at most one byte less than the buffer holds into a zeroed event, so the text ends in a
// zero byte whatever its length; a longer text would be cut.
SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// One pump's events and the single input they must give. character and keyCode are the two low
// bytes of its message, and modifiers is compared whole, so that a modifier too many fails as well
// as a missing one.
struct Case {
  const char* what;
  std::vector<SDL_Event> events;
  int16_t kind;
  uint8_t character;
  uint8_t keyCode;
  uint16_t modifiers;
};

// Feeds the events in as one pump does, and answers the input that came of them.
std::vector<DisplayInput> Feed(const std::vector<SDL_Event>& events) {
  // Starts from an empty queue, so that what is taken below came from these events alone.
  DisplayClearInput();
  for (const SDL_Event& e : events) DisplaySdlTakeInput(nullptr, e);
  // Tells the screen that the pump is over. Several cases end on a key down with no text behind it
  // and still expect their input.
  DisplaySdlEndOfEvents();
  std::vector<DisplayInput> out;
  // DisplayTakeInput answers false once the queue is empty, which ends the loop; the inputs stay
  // in the order they were taken.
  for (DisplayInput in; DisplayTakeInput(&in);) out.push_back(in);
  return out;
}

// A key down and the text after it must come out as one input, not two. For e acute, SDL's text is
// C3 A9 in UTF-8, which is U+00E9 and 0x8E in Mac Roman; with the key code 0x13 the low 16 bits of
// the message are 0x138E.
TEST(DisplaySdlInput, KeysGetTheKeyTablesCodesAndTheirCharactersInMacRoman) {
  // With Ctrl and Alt together the text decides: Q that gives "@" is typing and keeps only the
  // option key, while L that gives its own "l", or nothing, is a command key with the capital. The
  // check mark has no place in Mac Roman and no key down before it, so it is '?' with the key code
  // 0x7F.
  const Case kCases[] = {
      {"a", {Down(SDL_SCANCODE_A, SDLK_a), Text("a")}, kDisplayKeyDown, 'a', 0x00, 0},
      {"Shift-A", {Down(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), Text("A")}, kDisplayKeyDown, 'A', 0x00,
       kDisplayShiftKey},
      {"Ctrl-S: the capital, with the command key", {Down(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL)}, kDisplayKeyDown, 'S',
       0x01, kDisplayCmdKey},
      {"e acute on the 2 key: option set from 128", {Down(SDL_SCANCODE_2, 0xE9), Text("\xC3\xA9")}, kDisplayKeyDown,
       0x8E, 0x13, kDisplayOptionKey},
      {"AltGr (SDL's mode key) types", {Down(SDL_SCANCODE_E, SDLK_e, KMOD_MODE), Text("\xE2\x82\xAC")},
       kDisplayKeyDown, 0xDB, 0x0E, kDisplayOptionKey},
      {"Ctrl and Alt type without the command key", {Down(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT), Text("@")},
       kDisplayKeyDown, '@', 0x0C, kDisplayOptionKey},
      {"Ctrl and Alt with a letter that types itself: a command key",
       {Down(SDL_SCANCODE_L, SDLK_l, KMOD_LCTRL | KMOD_LALT), Text("l")}, kDisplayKeyDown, 'L', 0x25,
       kDisplayCmdKey | kDisplayOptionKey},
      {"Ctrl and Alt with a letter that types nothing", {Down(SDL_SCANCODE_L, SDLK_l, KMOD_LCTRL | KMOD_LALT)},
       kDisplayKeyDown, 'L', 0x25, kDisplayCmdKey | kDisplayOptionKey},
      {"Return types no text", {Down(SDL_SCANCODE_RETURN, SDLK_RETURN)}, kDisplayKeyDown, 0x0D, 0x24, 0},
      {"left arrow", {Down(SDL_SCANCODE_LEFT, SDLK_LEFT)}, kDisplayKeyDown, 0x1C, 0x7B, 0},
      {"Enter of the keypad", {Down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), Text("\r")}, kDisplayKeyDown, 0x03, 0x4C, 0},
      {"F5", {Down(SDL_SCANCODE_F5, SDLK_F5)}, kDisplayKeyDown, 0x10, 0x60, 0},
      {"a held down repeats", {Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0, true), Text("a")}, kDisplayAutoKey, 'a',
       0x00, 0},
      {"an input method's text", {Text("\xE2\x9C\x93")}, kDisplayKeyDown, '?', 0x7F, 0},
      {"a letter's key up is small", {Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, 0)}, kDisplayKeyUp, 'a', 0x00, 0},
      {"with Caps Lock, a capital", {Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, KMOD_CAPS)}, kDisplayKeyUp, 'A', 0x00,
       kDisplayAlphaLock},
  };
  for (const Case& c : kCases) {
    std::vector<DisplayInput> in = Feed(c.events);
    // Stops the test when the count is wrong, since the lines below read in[0].
    ASSERT_EQ(in.size(), 1u) << c.what;
    EXPECT_EQ(in[0].what, c.kind) << c.what;
    EXPECT_EQ(in[0].message & 0xFF, c.character) << c.what;
    EXPECT_EQ((in[0].message >> 8) & 0xFF, c.keyCode) << c.what;
    EXPECT_EQ(in[0].modifiers, c.modifiers) << c.what;
  }
}

// The state that DisplayGetModifiers answers must follow the key although the queue stays empty,
// so code that polls the modifiers sees Shift while code that takes inputs sees nothing.
TEST(DisplaySdlInput, AModifierKeyAloneChangesTheModifiersWithoutAnEvent) {
  EXPECT_TRUE(Feed({Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT)}).empty());
  EXPECT_EQ(DisplayGetModifiers() & kDisplayShiftKey, kDisplayShiftKey);
  EXPECT_TRUE(Feed({Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0)}).empty());
  EXPECT_EQ(DisplayGetModifiers() & kDisplayShiftKey, 0);
}

// A tap of Alt comes out as a whole key press, down and up, with F10's character 0x10 and key code
// 0x6D. Its modifiers must be 0: Alt made the press and may not count as the option key held with
// it.
TEST(DisplaySdlInput, AltPressedAndReleasedAloneAsksForTheMenuBarAsF10Does) {
  const SDL_Event altDown = Down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
  const SDL_Event altUp = Key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT, 0);
  std::vector<DisplayInput> in = Feed({altDown, altUp});
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].what, kDisplayKeyDown);
  EXPECT_EQ(in[1].what, kDisplayKeyUp);
  for (const DisplayInput& i : in) {
    EXPECT_EQ(i.message & 0xFF, 0x10u);
    EXPECT_EQ((i.message >> 8) & 0xFF, 0x6Du);
    EXPECT_EQ(i.modifiers, 0);
  }
  EXPECT_EQ(Feed({Down(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT), Key(SDL_KEYUP, SDL_SCANCODE_RALT, SDLK_RALT, 0)})
                .size(),
            2u);

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  // inputs is what is left when no F10 press is made: the Tab key's down, the click, or nothing. A
  // tap wrongly seen would add two more.
  struct Between {
    const char* what;
    std::vector<SDL_Event> events;
    size_t inputs;
  };
  // Anything that comes between Alt's down and up, or a modifier already held with it, makes the
  // release count for nothing. The mode key is no Alt at all, though it also sets the option key
  // when a character is typed with it.
  const Between kNotAlone[] = {
      {"Alt-Tab", {altDown, Down(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LALT), altUp}, 1},
      {"Shift held with Alt", {Down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT | KMOD_LSHIFT), altUp}, 0},
      {"a click while Alt is held", {altDown, click, altUp}, 1},
      {"AltGr", {Down(SDL_SCANCODE_MODE, SDLK_MODE, KMOD_MODE), Key(SDL_KEYUP, SDL_SCANCODE_MODE, SDLK_MODE, 0)}, 0},
  };
  for (const Between& b : kNotAlone) EXPECT_EQ(Feed(b.events).size(), b.inputs) << b.what;
}

// Both presses go in through one pump, so the single input shows at once that the right button
// counts as a click and that the middle one adds nothing.
TEST(DisplaySdlInput, TheRightButtonClicksWithTheControlKeyAndTheMiddleOneNotAtAll) {
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_RIGHT;
  SDL_Event middle = click;
  middle.button.button = SDL_BUTTON_MIDDLE;
  std::vector<DisplayInput> in = Feed({click, middle});
  ASSERT_EQ(in.size(), 1u) << "the middle button makes no click";
  EXPECT_EQ(in[0].what, kDisplayMouseDown);
  EXPECT_EQ(in[0].modifiers & kDisplayControlKey, kDisplayControlKey);
}

// The buttons held as the desktop hands them over: the right one alone is the secondary, both
// together answer 3, and a release leaves the other one held.
TEST(DisplaySdlInput, TheButtonsHeldAreReadAsPrimaryAndSecondary) {
  auto button = [](Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    return e;
  };
  // held is a sum of bits: 1 for the primary (left) button and 2 for the secondary (right) one.
  struct Step {
    const char* what;
    SDL_Event event;
    uint8_t held;
  };
  // Each step builds on the state the one before it left, so their order matters: 2, then 2 + 1 =
  // 3, then 3 - 2 = 1, still 1 after the middle button, then 0.
  const Step kSteps[] = {
      {"the right button down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), 2},
      {"the left one with it", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), 3},
      {"the right one let go", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), 1},
      {"the middle one changes nothing", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), 1},
      {"the left one let go", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), 0},
  };
  DisplayClearInput();
  // The events go in directly and not through Feed, which clears the input first and would lose
  // the buttons held from the step before.
  for (const Step& step : kSteps) {
    DisplaySdlTakeInput(nullptr, step.event);
    EXPECT_EQ(DisplayGetButtons(), step.held) << step.what;
  }
  DisplayClearInput();
  DisplayInjectMouseDown(DisplayPoint{10, 10}, 0);
  EXPECT_EQ(DisplayGetButtons(), 1) << "a press given in without the desktop is the primary's";
  // The injected press has had no release, so this shows that clearing the input also lets go of
  // the buttons.
  DisplayClearInput();
  EXPECT_EQ(DisplayGetButtons(), 0);
}

// One wheel event that turns both ways becomes two inputs, the vertical one first. SDL's y of 2
// stays 2, while its x of 1 becomes -1 with the shift key; with the closing that makes three
// inputs from two events. The message is read as a signed number to tell the directions apart.
TEST(DisplaySdlInput, TheWheelAndTheWindowsClosingGoIn) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.x = 1;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  std::vector<DisplayInput> in = Feed({wheel, close});
  ASSERT_EQ(in.size(), 3u);
  EXPECT_EQ(in[0].what, kDisplayWheel);
  EXPECT_EQ(int32_t(in[0].message), 2) << "up, away from the user";
  EXPECT_EQ(in[1].what, kDisplayWheel);
  EXPECT_EQ(int32_t(in[1].message), -1) << "a turn to the right, as Shift and the wheel";
  EXPECT_EQ(in[1].modifiers, kDisplayShiftKey);
  EXPECT_EQ(in[2].what, kDisplayQuitRequest);
}

// Text and files dropped on the window go in as drops at the mouse, their data kept for the taker.
TEST(DisplaySdlInput, DroppedTextAndFilesGoInAtTheMouse) {
  SDL_Event text{};
  text.type = SDL_DROPTEXT;
  // A drop event of SDL's carries a string that is released with SDL_free, so it is made by SDL's
  // allocator here and is not a plain literal.
  text.drop.file = SDL_strdup("hello");
  SDL_Event file{};
  file.type = SDL_DROPFILE;
  file.drop.file = SDL_strdup("/tmp/a b.txt");
  DisplayClearInput();
  // SDL2's drop events hold no position, so the mouse must be in place before they go in.
  DisplayMoveMouse(DisplayPoint{.v = 40, .h = 30});
  DisplaySdlTakeInput(nullptr, text);
  DisplaySdlTakeInput(nullptr, file);
  std::vector<DisplayInput> in;
  for (DisplayInput i; DisplayTakeInput(&i);) in.push_back(i);
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].what, kDisplayDrop);
  EXPECT_EQ(in[0].where.h, 30);
  uint8_t kind = 0;
  std::string data;
  // For a drop the message is the key to its data, not a character and a key code. Each drop has
  // its own, so the file can still be taken after the text is gone.
  ASSERT_TRUE(DisplayTakeDrop(in[0].message, &kind, &data));
  EXPECT_EQ(kind, kDisplayDropText);
  EXPECT_EQ(data, "hello");
  EXPECT_FALSE(DisplayTakeDrop(in[0].message, &kind, &data)) << "handed over once";
  ASSERT_TRUE(DisplayTakeDrop(in[1].message, &kind, &data));
  EXPECT_EQ(kind, kDisplayDropFile);
  EXPECT_EQ(data, "/tmp/a b.txt");
}

}  // namespace
