// VPrintSession_Root: the device-independent half of a print session: the page set-up (paper,
// orientation, scale, margins), the page range and copies, the output, the settings' stored form
// (an 'XPRI' record of tagged blocks, whose blocks from other platforms are kept and written back
// as they came), and the virtual interface of the print job that VPrintSession implements.
// Lengths are hundredths of a millimetre, kept divided by the scale: at 50 % a page offers twice the
// room. The printer is shared between the language's processes through the engine (use count).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class VPainter;
class VStream;
class VString;

// Codes of the print settings.
enum : int32_t {
  kPrintNoStream = -3,
  kPrintNoDeviceSettings = 300,  // the stored settings gave no device settings
  kPrintNotSettings = 301,       // not a settings record
  kPrintSetupChanged = 302,      // the device changed the stored page set-up
};

constexpr TbTypeCode kPrintRecordTag = TbFourCC("XPRI");
constexpr TbTypeCode kPrintRecordTagSwapped = TbFourCC("IRPX");
constexpr int32_t kPrintRecordVersion = 3;
constexpr TbTypeCode kPrintBlockSetup = TbFourCC("UPRI");
constexpr TbTypeCode kPrintBlockMac = TbFourCC("MPRI");
constexpr TbTypeCode kPrintBlockWindows = TbFourCC("WPRI");
constexpr TbTypeCode kPrintBlockOther = TbFourCC("CPRI");

enum : int32_t { kPrintToPrinter = 1, kPrintToFile = 2 };

// What GetPageSetup copies and the snapshot keeps: the page set-up and the vertical resolution.
struct PrintPageSetup {
  int16_t paperCode = 0;  // a Windows paper number 1 to 68, 0 custom, -1 not known
  int16_t landscape = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t minLeft = 0, minRight = 0, minTop = 0, minBottom = 0;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  int16_t scale = 100;
  int16_t horizontalResolution = 0;
  int16_t verticalResolution = 0;
};

class VPrintSession_Root : public VObject {
 public:
  VPrintSession_Root();
  VPrintSession_Root(const VPrintSession_Root&) = delete;
  VPrintSession_Root& operator=(const VPrintSession_Root&) = delete;
  ~VPrintSession_Root() override;

  int32_t ReadFromStream(VStream& stream, int32_t flags) override;  // ReadSettings (stream, flags)
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  virtual bool BeginUseForJob();
  virtual void EndUseForJob();
  virtual bool PageSetupDialog();
  virtual bool PrintDialog(const void* view);
  virtual void GetName(VString& name) const;
  virtual void SetFirstPage(int32_t page);
  virtual void SetLastPage(int32_t page);
  virtual void SetCopies(int32_t copies);
  virtual void SetPageCount(int32_t count);
  virtual void SetName(const VString& name);
  virtual VPainter* StartJob(const VString* documentName);
  virtual void EndJob();
  virtual bool NextPage();
  virtual int16_t GetPaperCode() const { return fSetup.paperCode; }
  virtual bool IsLandscape() const { return fSetup.landscape != 0; }
  virtual void SetLandscape(bool landscape);
  virtual int16_t GetScale() const { return fSetup.scale; }
  virtual void SetScale(int16_t scale);
  virtual int16_t GetPaperSource() const;
  virtual void SetPaperSource(int16_t bin);
  virtual int16_t GetColorMode() const;
  virtual void SetColorMode(int16_t mode);
  virtual void SetDuplex(int16_t mode);
  virtual int16_t GetDuplex() const;
  virtual void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual void GetMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  virtual void SetMarginsScaled(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual void GetMarginsScaled(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  virtual void GetPaperSize(int32_t* width, int32_t* height) const;
  virtual void GetPrintableSize(int32_t* width, int32_t* height) const;
  virtual void GetMinMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  virtual void GetPaperSizeScaled(int32_t* width, int32_t* height) const;
  virtual void GetPrintableSizeScaled(int32_t* width, int32_t* height) const;
  virtual void GetMinMarginsScaled(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  virtual int32_t ReadSettings(VStream& stream, int32_t flags);
  virtual void GetPageSetup(PrintPageSetup* setup) const { *setup = fSetup; }
  virtual void SetPageSetup(const PrintPageSetup& setup);
  virtual void ClampMargins();
  virtual void SetPaperSizeFromPixels(int32_t width, int32_t height);
  virtual void SetOutput(int32_t kind, const VString& fileName);
  virtual void GetOutput(int32_t* kind, VString& fileName) const;
  virtual int32_t ReadBlock(VStream& stream, TbTypeCode tag, int32_t version, int32_t flags);
  int32_t ReadRootBlock(VStream& stream, TbTypeCode tag, int32_t version, int32_t flags);
  virtual int32_t WriteSettings(VStream& stream) const;
  virtual void Synchronize();
  virtual void ResetToDefaults();
  virtual void TakeDeviceSettings() = 0;
  virtual int32_t Clear();
  virtual bool BeginPrinterUse(bool forJob);
  virtual void EndPrinterUse();
  virtual void TakeSnapshot();

  int32_t GetFirstPage() const { return fFirstPage; }
  int32_t GetLastPage() const { return fLastPage; }
  int32_t GetPageCount() const { return fPageCount; }
  int32_t GetCopies() const { return fCopies; }
  int32_t GetPrinterUseCount() const { return fPrinterUseCount; }
  bool IsJobRunning() const { return fJobRunning != 0; }
  bool IsFromDevice() const { return fFromDevice != 0; }
  bool HasForeignBlock(TbTypeCode tag) const;

 protected:
  void FreeForeignBlocks();
  bool SetupDiffersFromSnapshot() const;
  TbHandle* ForeignBlock(TbTypeCode tag);

  PrintPageSetup fSetup;  // its vertical resolution follows the page set-up
  PrintPageSetup fSnapshot;
  uint8_t fSnapshotTaken = 0;
  uint8_t fSetupRead = 0;  // the record being read gave a page set-up
  int32_t fFirstPage = 1;
  int32_t fLastPage = -1;
  int32_t fPageCount = -1;
  int32_t fCopies = 1;
  uint32_t fPagesPlanned = 0;
  uint32_t fPagesDone = 0;
  VStr<255> fName;
  int32_t fOutputKind = kPrintToPrinter;
  VStr<255> fOutputFileName;
  TbHandle fMacBlock = nullptr;
  TbHandle fOtherBlock = nullptr;
  TbHandle fWindowsBlock = nullptr;
  int32_t fPrinterUseCount = 0;
  uint8_t fFromDevice = 0;
  uint8_t fJobRunning = 0;
  uint8_t fAlreadyOwner = 0;
};
