// CommentEditor and CommentRobot: the pane that edits the comment of one design object at a time,
// holding the comment's edit lock while attached so that two designers never write one comment, and
// the hidden editor that stamps a comment from the template ('IHHE' -2) each time a method or a form
// is saved. Every live pane is in one list, so that a stamped comment shows at once where it is open.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/views/VPlugIn.h"

class VAsiTextEditor;
class VResourceFile;

// The pane's commands beyond the standard edit commands 1, 2, 3, 5 and 6.
enum : int32_t {
  kCommentInsertUserName = 551,
  kCommentInsertDate = 552,
  kCommentInsertTime = 553,
};
constexpr int16_t kCommentCommands = 540;  // 'XCOM': the commands of the format menu 540 and the insert menu 550
constexpr TbTypeCode kAutoCommentPreference = TbFourCC("TRHE");
constexpr int16_t kAutoCommentPreferenceNumber = -1;

class CommentEditor : public VPlugIn {
 public:
  CommentEditor(VObject* dialog, const unsigned char* areaName, AreaCallData* data);
  ~CommentEditor() override;

  bool HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) override;
  void HandleAreaEvent(AreaCallData& data) override;
  void LoseFocus(VFrame* newFocus) override;
  void TakeFocus() override;

  virtual bool ShowComment(VResourceFile* file, TbTypeCode type, int16_t number, bool saveFirst);
  virtual bool SaveComment(VResourceFile* file, TbTypeCode type, int16_t number);
  virtual void InsertTemplate(VResourceFile* file, TbTypeCode type, int16_t number, bool save);
  virtual void SaveIfAttached(bool detachAfter);
  virtual void Detach();
  virtual void Reload();
  virtual void SetBounds(const VPoint& topLeft, const VPoint& bottomRight);
  virtual bool IsShowing(const VResourceFile* file, TbTypeCode type, int16_t number) const;
  virtual void InsertUserName(bool insertValues);
  virtual void InsertDate(bool insertValues);
  virtual void InsertTime(bool insertValues);
  virtual void SetInsertValues(bool on) { fInsertValues = on; }
  virtual bool GetInsertValues() const { return fInsertValues; }
  virtual void SetModified(bool on);
  virtual bool IsModified() const;
  virtual void SetReadOnly(bool on);
  virtual bool IsReadOnly() const { return fReadOnly; }
  virtual bool Attach(VResourceFile* file, TbTypeCode type, int16_t number);  // true when busy

  VAsiTextEditor* GetEditor() const { return fEditor; }
  bool IsAttached() const { return fAttached; }
  // A press in the pane, told to its owner: a form whose area holds the pane gives the area its focus,
  // so that the keys typed next reach the pane.
  bool HandleClick(VClic& clic) override;
  void SetPressNotice(void (*notice)()) { fPressNotice = notice; }
  // A pane whose owner saves it (a dialog, on acceptance): the focus going and coming neither saves
  // nor reloads what the user typed.
  void SetSavedByOwner(bool on) { fSavedByOwner = on; }

 private:
  void InsertText(const unsigned char* text);

  VAsiTextEditor* fEditor = nullptr;  // the content, owned by the dock
  VResourceFile* fFile = nullptr;
  TbTypeCode fType = 0;
  int16_t fNumber = 0;
  bool fAttached = false;
  bool fInsertValues = true;
  bool fReadOnly = false;
  void (*fPressNotice)() = nullptr;
  bool fSavedByOwner = false;
};

class CommentRobot {
 public:
  CommentRobot();
  virtual ~CommentRobot();
  CommentRobot(const CommentRobot&) = delete;
  CommentRobot& operator=(const CommentRobot&) = delete;

  virtual bool LoadComment(VResourceFile& file, TbTypeCode type, int16_t number);
  virtual bool SaveComment(VResourceFile& file, TbTypeCode type, int16_t number);
  virtual bool StampComment(VResourceFile& file, TbTypeCode type, int16_t number);
  virtual std::vector<uint8_t> GetText();
  virtual bool FillUserName();
  virtual bool FillDate();
  virtual bool FillTime();

 private:
  bool Fill(const char* placeholder, const unsigned char* value);

  VAsiTextEditor* fEditor;
};

// Every live pane shown again without saving; those showing the object only.
void ReloadAllComments();
void ReloadCommentsOf(const VResourceFile* file, TbTypeCode type, int16_t number);
// After a save of a method ('CCHE') or a form ('FOHE'): when the design preference asks for automatic
// comments, the object's comment gets the stamp and the panes showing it reload. True when stamped.
bool StampAutomaticComment(TbTypeCode type, int16_t number);
// The area call-back of a comment pane: events 16 and 602 open one on the area, every event goes to
// it, event 17 closes it.
void CommentEditorHook(VPlugIn** panelSlot, AreaCallData* data, int32_t token, TbEventRecord* event);
