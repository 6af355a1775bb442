// PictureEditorDialogs: the stand-alone picture editor a plug-in opens through the call-back (form
// "ice_EditorAlone"), and its resize dialog ("ice_ResizePict"). The editor shows the picture scaled
// into its box and edits it as a whole: copy to the clipboard, paste a picture from it, clear, and
// resize (scaled, or its canvas cut or grown at the top-left corner). Closing the editor asks whether
// to keep the changes: yes hands back the picture it holds, no hands back nothing. The pixel tools of
// the toolkit's picture page are not part of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/VDialQ9.h"

class VPicture;

constexpr uint32_t kPictureEditorKindPict = 0x50494354;  // 'PICT'

class VDU_ResizePict : public VDialQ9 {
 public:
  VDU_ResizePict(VFrame* owner, int32_t width, int32_t height);

  int32_t NewWidth() const { return fNewWidth; }
  int32_t NewHeight() const { return fNewHeight; }
  bool Scales() const { return fScale; }
  bool Changed() const { return fChanged; }

 protected:
  bool BeforeOpen() override;
  bool Accepted() override;

 private:
  int32_t fWidth, fHeight;
  int32_t fNewWidth = 0, fNewHeight = 0;
  bool fScale = true, fChanged = false;
};

class VDU_NewPictureEditor : public VDialQ9 {
 public:
  // A 'PICT' handle (kind 0 reads as 'PICT'), copied; the caller keeps it.
  VDU_NewPictureEditor(VFrame* owner, uint32_t kind, TbHandle picture, const std::string& title);
  ~VDU_NewPictureEditor() override;

  // What the editor hands back: the picture given until the user closed it, then the picture kept
  // (a new handle, null for an empty picture) or null when the user declined. The caller's.
  TbHandle TakeResult();
  bool HasPicture() const;
  int32_t PictureWidth() const;
  int32_t PictureHeight() const;

  void CopyPicture();
  bool PastePicture();
  void ClearPicture();
  // The picture made the new size (1 to 4096 each way); false changes nothing.
  bool ResizePicture(int32_t width, int32_t height, bool scale);

 protected:
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanCancel(const std::string& name, int16_t page) override;
  void DoCopy() override { CopyPicture(); }
  void DoPaste() override { PastePicture(); }
  void DoClear() override { ClearPicture(); }
  // The resize dialog over the picture's size; false when it was cancelled or changed nothing.
  virtual bool AskNewSize(int32_t* width, int32_t* height, bool* scale);

 private:
  void Show();

  std::unique_ptr<VPicture> fPicture;
  TbHandle fGiven;
  TbHandle fResult;
};

// The editor run modally on the picture; false when there is no editor for the kind.
bool EditPictureStandalone(TbHandle picture, uint32_t kind, const unsigned char* title, TbHandle* result);
