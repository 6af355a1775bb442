/*
 * Runs the comment pane shown in an area, and a hidden editor that stamps comments with a
 * template. A pane is tied to one resource by file, type and number: ShowComment saves the old
 * comment if asked, detaches, loads the new one and attaches, and a resource reported busy makes
 * the pane read-only. Unless the owner does the saving, losing the focus saves and detaches, and
 * taking it loads again. Live panes stand in a shared list, through which a comment changed
 * elsewhere is reloaded.
 */
#include "design/methods/CommentEditor.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "design/methods/CommentRecord.h"
#include "design/methods/DesignMethodsState.h"
#include "design/methods/MethodTexts.h"
#include "language/core/RuntimeHousekeeping.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VDesignResFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/text/VAsiTextEditor.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int32_t kReadOnlyKeysFirst = 140;  // the keys a read-only pane still passes on (moves)
constexpr int32_t kReadOnlyKeysLast = 145;
constexpr int32_t kSizeCommandBase = 600;    // a size command's value is 600 + points
constexpr int16_t kCommentDateFormat = 3;
constexpr int16_t kAreaViewWanted = 602;  // as the init event: the area's view is made now

std::vector<CommentEditor*>& Panes() { return TheDesignMethodsState().commentPanes; }

void CurrentUserName(unsigned char* name) {
  name[0] = 0;
  GetCurrentUserName(name);
}

std::tm Now() {
  const std::time_t clock = std::time(nullptr);
  std::tm now{};
  localtime_r(&clock, &now);
  return now;
}

void CurrentDate(unsigned char* text) {
  const std::tm now = Now();
  // The C library counts months from 0 and years from 1900, so month 0 becomes 1 and year 100
  // becomes 2000.
  FormatDate(DateRec{int16_t(now.tm_mday), int16_t(now.tm_mon + 1), int16_t(now.tm_year + 1900)}, text,
             kCommentDateFormat);
}

void CurrentTime(unsigned char* text) {
  const std::tm now = Now();
  // The time is passed as seconds since midnight: 01:02:03 gives 3723.
  FormatTime(now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec, text, 0);
}


// The template's record read into the editor at its selection; false when there is none or the
// editor refuses the insertion.
bool InsertTemplateInto(VTextEditorImp& editor, VResourceFile& file) {
  return LoadCommentInto(editor, file, kCommentTemplate, kCommentTemplateNumber, 0);
}

std::u16string FromMac(const unsigned char* p) {
  std::u16string out;
  for (int i = 1; i <= p[0]; ++i) out.push_back(MacToUnicode(p[i]));
  return out;
}

}  // namespace

// ---- CommentEditor

CommentEditor::CommentEditor(VObject* dialog, const unsigned char* areaName, AreaCallData* data)
    : VPlugIn(dialog, areaName, data) {
  fEditor = new VAsiTextEditor(this, true, false);
  fEditor->SetPosition(0, 0, kRedrawNone);
  fEditor->SetSize(GetWidth(), GetHeight(), kRedrawNone);
  SetContent(fEditor);
  // One list holds the commands of both menus (loading a list replaces the commands loaded before),
  // found through every open file, the program's own among them.
  VMacResFile chain(TbCurResFile());
  chain.SetSearchAll(true);
  LoadCommands(chain, kCommentCommands);
  SetVisible(true);
  // Registered last, when the editor exists, because the reload functions call straight into the
  // listed panes.
  Panes().push_back(this);
}

bool CommentEditor::HandleClick(VClic& clic) {
  const bool taken = VPlugIn::HandleClick(clic);
  // The notice follows the base class's handling and is given for the press, not for the release.
  if (!clic.IsUp() && fPressNotice) fPressNotice();
  return taken;
}

CommentEditor::~CommentEditor() {
  // Only lets the resource go: changes are not written here, so they must have been saved before
  // the pane is deleted. Leaving the list is needed as well, or a later reload would call a
  // deleted pane.
  if (fAttached) Detach();
  auto& panes = Panes();
  panes.erase(std::remove(panes.begin(), panes.end(), this), panes.end());
}

// The pane counts as attached even when the resource is busy or the file is null. Every attachment
// needs its Detach, which gives the resource back.
bool CommentEditor::Attach(VResourceFile* file, TbTypeCode type, int16_t number) {
  bool busy = false;
  if (file) file->GetResource(type, number, &busy);
  fFile = file;
  fType = type;
  fNumber = number;
  fAttached = true;
  return busy;
}

void CommentEditor::Detach() {
  if (fAttached && fFile) fFile->ReleaseResourceByID(fType, fNumber);
  // Only the flag is cleared. File, type and number stay, because TakeFocus uses them to find the
  // comment again.
  fAttached = false;
}

// The result says whether a record was read by this call, so it is also false when the same
// unmodified comment was already showing.
bool CommentEditor::ShowComment(VResourceFile* file, TbTypeCode type, int16_t number, bool saveFirst) {
  bool loaded = false;
  const bool other = !fAttached || file != fFile || type != fType || number != fNumber;
  if (other || IsModified()) {
    // Saving comes first because it needs both the old text in the editor and the old file, type
    // and number, which Attach replaces.
    if (saveFirst) SaveIfAttached(false);
    Detach();
    // The state of the previous comment must not carry over: with a null file nothing further down
    // would set it again.
    SetReadOnly(false);
    loaded = file && LoadCommentInto(*fEditor, *file, type, number, 1);
    if (!loaded) fEditor->SetTextBytes(nullptr, 0, 1);
    // Filling the editor is not a user's change; without this a comment merely shown could be
    // written back by the next save.
    SetModified(false);
  }
  if (!fAttached && file) SetReadOnly(Attach(file, type, number));
  return loaded;
}

// The changed mark goes only after the record is stored, so a failed save leaves the pane modified
// and can be tried again.
bool CommentEditor::SaveComment(VResourceFile* file, TbTypeCode type, int16_t number) {
  if (fReadOnly || !IsModified() || !file) return false;
  const std::vector<uint8_t> record = CommentRecordOf(*fEditor, true);
  if (!StoreComment(*file, type, number, record)) return false;
  SetModified(false);
  return true;
}

void CommentEditor::SaveIfAttached(bool detachAfter) {
  if (!fAttached) return;
  // The result is not looked at: the detaching below happens even if nothing could be saved.
  SaveComment(fFile, fType, fNumber);
  if (detachAfter) Detach();
}

void CommentEditor::Reload() {
  if (!fAttached) return;
  VResourceFile* file = fFile;
  const TbTypeCode type = fType;
  const int16_t number = fNumber;
  // Marks the text as changed only to make ShowComment load again, as it would otherwise skip a
  // comment it already shows. Nothing is saved, so unsaved edits are replaced by the stored
  // record.
  SetModified(true);
  ShowComment(file, type, number, false);
}

void CommentEditor::InsertTemplate(VResourceFile* file, TbTypeCode type, int16_t number, bool save) {
  if (!file) return;
  int32_t first = 0, last = 0;
  fEditor->GetSelection(&first, &last);
  // The template goes in front of the existing text, wherever the user's selection was.
  fEditor->SetSelection(0, 0);
  const int32_t before = fEditor->GetLength(true);
  if (InsertTemplateInto(*fEditor, *file)) {
    const int32_t added = fEditor->GetLength(true) - before;
    // Moves the user's selection along with its text: with 20 characters inserted, a selection
    // from 4 to 9 becomes 24 to 29.
    fEditor->SetSelection(first + added, last + added);
    SetModified(true);
  } else {
    fEditor->SetSelection(first, last);
  }
  if (save) SaveComment(file, type, number);
}

// A null file matches any file, so that only type and number are compared.
bool CommentEditor::IsShowing(const VResourceFile* file, TbTypeCode type, int16_t number) const {
  return fAttached && (!file || file == fFile) && type == fType && number == fNumber;
}

void CommentEditor::SetBounds(const VPoint& topLeft, const VPoint& bottomRight) {
  fEditor->SetPosition(topLeft.GetX(), topLeft.GetY(), kRedrawNone);
  fEditor->SetSize(bottomRight.GetX() - topLeft.GetX(), bottomRight.GetY() - topLeft.GetY(), kRedrawLater);
}

void CommentEditor::InsertText(const unsigned char* text) {
  if (fReadOnly) return;
  fEditor->SetTextBytes(text + 1, text[0], 0);
  SetModified(true);
}

void CommentEditor::InsertUserName(bool insertValues) {
  unsigned char text[256];
  // Without values the pane writes the mark that CommentRobot later replaces, which lets a
  // template be written in the pane.
  if (insertValues) CurrentUserName(text);
  else ToPString("#N", text);
  InsertText(text);
}

void CommentEditor::InsertDate(bool insertValues) {
  unsigned char text[256];
  if (insertValues) CurrentDate(text);
  else ToPString("#D", text);
  InsertText(text);
}

void CommentEditor::InsertTime(bool insertValues) {
  unsigned char text[256];
  if (insertValues) CurrentTime(text);
  else ToPString("#H", text);
  InsertText(text);
}

void CommentEditor::SetModified(bool on) { fEditor->SetChanged(on); }

bool CommentEditor::IsModified() const { return fEditor->IsChanged(); }

void CommentEditor::SetReadOnly(bool on) {
  fReadOnly = on;
  fEditor->GetZone()->SetReadOnly(on);
  fEditor->Refresh();
}

bool CommentEditor::HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) {
  VCommand* command = GetCommand(code);
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
      // A read-only pane still answers these commands as handled, but does not pass them to the
      // text zone.
      if (!fReadOnly) fEditor->GetZone()->SendMessage(sender, code, parameter);
      return true;
    case kCommandFontName:
      if (command) {
        VText name;
        command->GetValueText(name);
        fEditor->SetFontByName(name);
      }
      return true;
    case kCommandSize:
      // A command value of 612 sets 12 points.
      if (command) fEditor->SetFontSize(int16_t(command->GetLong() - kSizeCommandBase));
      return true;
    case kCommandColor:
      if (command) fEditor->SetTextColor(uint32_t(command->GetLong()));
      return true;
    case kCommandBold: fEditor->SetFaceBit(kFaceBold); return true;
    case kCommandItalic: fEditor->SetFaceBit(kFaceItalic); return true;
    case kCommandUnderline: fEditor->SetFaceBit(kFaceUnderline); return true;
    case kCommentInsertUserName: InsertUserName(fInsertValues); return true;
    case kCommentInsertDate: InsertDate(fInsertValues); return true;
    case kCommentInsertTime: InsertTime(fInsertValues); return true;
    default: return false;
  }
}

void CommentEditor::HandleAreaEvent(AreaCallData& data) {
  TbEventRecord* event = data.event;
  // In a read-only pane a key goes on only if it is a shortcut or its character code, the low byte
  // of the message, lies from 140 to 145. So 142 passes, while 65 is answered as taken and never
  // reaches the base class.
  if (fReadOnly && event && (event->what == kAreaKeyDownEvent || event->what == kAreaAutoKeyEvent)) {
    const int32_t key = int32_t(event->message & 0xFF);
    VKeySwitch keys;
    const bool shortcut = keys.SetFromEvent(*event, 1) && FindShortcut(keys);
    if (!shortcut && (key < kReadOnlyKeysFirst || key > kReadOnlyKeysLast)) {
      event->message = kAreaAnswerTaken;
      return;
    }
  }
  VPlugIn::HandleAreaEvent(data);
}

void CommentEditor::LoseFocus(VFrame* newFocus) {
  // Detaching also gives the resource back while the pane is without focus; TakeFocus attaches it
  // again.
  if (!fSavedByOwner) SaveIfAttached(true);
  VPlugIn::LoseFocus(newFocus);
}

void CommentEditor::TakeFocus() {
  VPlugIn::TakeFocus();
  if (!fFile || fSavedByOwner) return;
  VResourceFile* file = fFile;
  // The record may have changed while the pane was without focus, so the changed mark is set to
  // force a fresh load, as in Reload.
  SetModified(true);
  ShowComment(file, fType, fNumber, false);
}

// ---- CommentRobot

CommentRobot::CommentRobot() : fEditor(new VAsiTextEditor(nullptr, false, false)) {
  fEditor->SetVisible(false);
  fEditor->SetEnabled(false);
}

CommentRobot::~CommentRobot() { delete fEditor; }

bool CommentRobot::LoadComment(VResourceFile& file, TbTypeCode type, int16_t number) {
  const bool loaded = LoadCommentInto(*fEditor, file, type, number, 1);
  fEditor->SetChanged(false);
  return loaded;
}

// Stores without asking for the changed mark or a read-only state, unlike the pane's SaveComment.
bool CommentRobot::SaveComment(VResourceFile& file, TbTypeCode type, int16_t number) {
  return StoreComment(file, type, number, CommentRecordOf(*fEditor, false));
}

std::vector<uint8_t> CommentRobot::GetText() { return fEditor->GetTextBlock(true); }

bool CommentRobot::Fill(const char* placeholder, const unsigned char* value) {
  VText find;
  find.FromCString(placeholder, kCharSetMac);
  const std::u16string by = FromMac(value);
  // The search goes on behind the inserted value: with a mark at 10 and a value of 5 characters it
  // resumes at 15. A value that contains the mark itself therefore cannot keep the loop running. A
  // text without the mark counts as success.
  for (int32_t at = fEditor->Find(0, find, false); at >= 0; at = fEditor->Find(at + int32_t(by.size()), find, false))
    if (!fEditor->ReplaceRange(at, int32_t(std::strlen(placeholder)), by)) return false;
  return true;
}

bool CommentRobot::FillUserName() {
  unsigned char name[256];
  CurrentUserName(name);
  return Fill("#N", name);
}

bool CommentRobot::FillDate() {
  unsigned char text[256];
  CurrentDate(text);
  return Fill("#D", text);
}

bool CommentRobot::FillTime() {
  unsigned char text[256];
  CurrentTime(text);
  return Fill("#H", text);
}

bool CommentRobot::StampComment(VResourceFile& file, TbTypeCode type, int16_t number) {
  bool busy = false;
  file.GetResource(type, number, &busy);
  bool stamped = false;
  // A busy resource is left alone and the answer is false; the release below runs in either case,
  // to match the GetResource above.
  if (!busy) {
    LoadComment(file, type, number);
    fEditor->SetSelection(0, 0);
    // The template must be in before the marks are filled, and the fills run over the whole text,
    // so marks in the older comment are replaced too. Any failing step skips the save and leaves
    // the stored comment as it was.
    stamped = InsertTemplateInto(*fEditor, file) && FillUserName() && FillDate() && FillTime() &&
              SaveComment(file, type, number);
  }
  file.ReleaseResourceByID(type, number);
  return stamped;
}

// ---- module functions

void ReloadAllComments() {
  // Works on a copy, so that the loop stays valid if the shared list changes during a reload.
  const std::vector<CommentEditor*> panes = Panes();
  for (CommentEditor* pane : panes) pane->Reload();
}

void ReloadCommentsOf(const VResourceFile* file, TbTypeCode type, int16_t number) {
  const std::vector<CommentEditor*> panes = Panes();
  for (CommentEditor* pane : panes)
    if (pane->IsShowing(file, type, number)) pane->Reload();
}

bool StampAutomaticComment(TbTypeCode type, int16_t number) {
  VDesignResFile* file = VEngine::GetDesignResFile();
  if (!file) return false;
  bool on = false;
  if (TbHandle h = file->GetResource(kAutoCommentPreference, kAutoCommentPreferenceNumber, nullptr)) {
    // The preference is on only when its resource has at least one byte and the first is not 0; a
    // missing or empty resource means off.
    on = file->GetResourceSize(h) > 0 && *h && (*h)[0] != 0;
    file->ReleaseResourceHandle(h);
  }
  if (!on) return false;
  CommentRobot robot;
  if (!robot.StampComment(*file, type, number)) return false;
  // Panes showing this comment still hold the text from before the stamp; loading it again also
  // drops their unsaved edits.
  ReloadCommentsOf(file, type, number);
  return true;
}

void CommentEditorHook(VPlugIn** panelSlot, AreaCallData* data, int32_t, TbEventRecord* event) {
  if (!panelSlot || !data || !event) return;
  // Either event may come first; the check of the slot keeps the second from making another pane.
  // The event that creates the pane is then handed to it as well.
  if ((event->what == kAreaInitEvent || event->what == kAreaViewWanted) && !*panelSlot)
    *panelSlot = new CommentEditor(nullptr, data->name, data);
  VPlugIn* panel = *panelSlot;
  if (!panel) return;
  panel->HandleAreaEvent(*data);
  // The pane sees the close event before it goes. The slot is emptied before the deletion, so it
  // never holds a pointer to a deleted pane.
  if (event->what != kAreaCloseEvent) return;
  *panelSlot = nullptr;
  delete panel;
}
