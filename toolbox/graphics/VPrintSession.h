// VPrintSession: the print settings bound to a printer of the system (HostPrinters): its device
// record (the 156-byte DEVMODEA, in a relocatable handle) and names, the page set-up and print
// dialogs, the print job on a printing context with the printer painter that forms and reports
// draw into, and the agreement of settings and device record: with the from-device flag set the
// record gives the settings, else the settings are written into the record. Custom paper sizes
// cross into the record in one conversion (hundredths of a millimetre x scale / 1000).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/graphics/VPrintSession_Root.h"

class VPrinterPainter;
struct PrintDialogRequest;

// Width and height of a Windows paper number, portrait; 0 x 0 for numbers without a size.
void PaperSizeFromCode(int32_t code, int32_t* width, int32_t* height);

class VPrintSession : public VPrintSession_Root {
 public:
  VPrintSession();                          // the default printer's settings
  explicit VPrintSession(VStream& stream);  // then a stored record read
  ~VPrintSession() override;

  bool PageSetupDialog() override;
  bool PrintDialog(const void* view) override;
  VPainter* StartJob(const VString* documentName) override;
  void EndJob() override;
  // Ends the job and removes its document; nothing reaches the printer.
  void AbortJob();
  // The last job's document or one of its pages could not be completed.
  bool JobFailed() const { return fJobFailed; }
  bool NextPage() override;
  void SetLandscape(bool landscape) override;
  void SetScale(int16_t scale) override;
  int16_t GetPaperSource() const override;
  void SetPaperSource(int16_t bin) override;
  int16_t GetColorMode() const override;
  void SetColorMode(int16_t mode) override;
  void SetDuplex(int16_t mode) override;
  int16_t GetDuplex() const override;
  void SetOutput(int32_t kind, const VString& fileName) override;
  void GetOutput(int32_t* kind, VString& fileName) const override;
  int32_t ReadBlock(VStream& stream, TbTypeCode tag, int32_t version, int32_t flags) override;
  int32_t WriteSettings(VStream& stream) const override;
  void Synchronize() override;
  void ResetToDefaults() override;
  void TakeDeviceSettings() override;
  int32_t Clear() override;
  bool BeginPrinterUse(bool forJob) override;
  void EndPrinterUse() override;
  virtual void SetDeviceName(const VString& name);
  virtual void GetProfilePrinter(char* deviceName, char* driverName) const;

  void LoadDefaultPrinter();
  // The printer and device record of the program's print options become the session's.
  void AdoptPrintRecord(const struct TbPrintRecord& record);
  // A printer information context for the device record, kept until the next synchronisation.
  HDC GetInfoContext();
  void ApplyDeviceRecord();
  // The view that dialogs and measuring refer to; true when it changed.
  bool SetOwnerView(const void* view);
  const void* GetOwnerView() const { return fOwnerView; }

  TbHandle GetDeviceRecord() const { return fDeviceRecord; }
  const char* GetDeviceName() const { return fDeviceName; }
  const char* GetDriverName() const { return fDriverName; }
  VPrinterPainter* GetPrinterPainter() const { return fPainter.get(); }

 // What the dialogs show of the session: its printer, its record, its copies and pages.
  PrintDialogRequest DialogRequest() const;

 private:
  void TakeDialogRequest(const PrintDialogRequest& request);
  void FreeDeviceRecord();
  void DeleteInfoContext();
  void ReadDeviceRecord(const struct DEVMODEA& mode);
  void WriteDeviceRecord(struct DEVMODEA* mode);
  // Page planning after StartPage: mapping mode, viewport and the painter's origin at the paper's
  // corner.
  void PreparePage(double scaleX, double scaleY);
  int32_t ReadDeviceBlock(VStream& stream, int32_t version);

  std::unique_ptr<VPrinterPainter> fPainter;
  const void* fOwnerView = nullptr;
  HDC fInfoContext = nullptr;
  TbHandle fDeviceRecord = nullptr;
  HDC fJobContext = nullptr;
  bool fJobFailed = false;
  char fDeviceName[256] = {0};
  char fDriverName[256] = {0};
};
