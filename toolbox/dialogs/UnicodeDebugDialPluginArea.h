// UnicodeDebugDialPluginArea: the display area of the code-page diagnostics dialog, where the
// character the character test reached is drawn large, in black on white, in the font the user chose.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/views/VPlugIn.h"

class UnicodeDebugDialPluginArea : public VPlugIn {
 public:
  UnicodeDebugDialPluginArea(VObject* dialog, const unsigned char* name, AreaCallData* data);
  ~UnicodeDebugDialPluginArea() override;

  // The UTF-16 unit drawn from now on.
  void SetCharacter(char16_t unit);
  // The face the character is drawn in (the dialog's Mac characters); empty keeps the painter's face.
  void SetFontName(const std::string& name);
  void Draw(VPainter& painter) override;

  char16_t GetCharacter() const { return fCharacter; }
  bool IsCharacterShown() const { return fCharacterShown != 0; }
  const std::string& GetFontName() const { return fFontName; }

 private:
  std::string fFontName;
  char16_t fCharacter = 0;
  int16_t fCharacterShown = 0;
};
