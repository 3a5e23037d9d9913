// TFont, the font of a text as the project keeps it: colour, height in
// pixels with its sign, size in points, pixels per inch, pitch, character
// set, style bits and face name. A plain value; ToQFont makes the Qt font
// that draws with it.
//
// Height and size are one quantity seen two ways: a negative height is the
// character (em) height, a positive one the cell height. The size is always
// derived from the height and the font's own pixels per inch, and setting
// the size sets the height; changing the pixels per inch rescales nothing.
#pragma once

#include <QString>

#include "drawing/drawing_interface.h"

class QFont;

namespace lumidot {

// Style bits, as the font text stores them.
inline constexpr int kFontBold = 1;
inline constexpr int kFontItalic = 2;
inline constexpr int kFontUnderline = 4;
inline constexpr int kFontStrikeOut = 8;

// Pitch codes.
inline constexpr int kPitchDefault = 0;
inline constexpr int kPitchVariable = 1;
inline constexpr int kPitchFixed = 2;

inline constexpr int kGb2312Charset = 134;

// A * B / C in 64 bits, rounded half away from zero; -1 when C is 0 or the
// result does not fit in 32 bits (the platform's rule, which font sizes rely
// on).
int MulDiv(int A, int B, int C);

// The screen's logical pixels per inch, 96 without a screen.
int ScreenPixelsPerInch();

class TFont {
 public:
  // The default font of a Chinese desktop: 宋体, 9 points at the screen's
  // pixels per inch, character set 134 (GB2312), default pitch, no style,
  // black (the window-text colour of the standard scheme).
  TFont();

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }

  int Height() const { return FHeight; }
  void SetHeight(int Value) { FHeight = Value; }

  // -MulDiv(Height, 72, PixelsPerInch). Negative for a positive (cell)
  // height. At 72 pixels per inch or more a size set reads back unchanged.
  int Size() const;
  // Height := -MulDiv(Value, PixelsPerInch, 72).
  void SetSize(int Value);

  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }

  int Pitch() const { return FPitch; }
  // One hexadecimal digit in the font text.
  void SetPitch(int Value) { FPitch = Value & 0xF; }

  int Charset() const { return FCharset; }
  // A byte, as the platform keeps it.
  void SetCharset(int Value) { FCharset = Value & 0xFF; }

  // Bits kFontBold | kFontItalic | kFontUnderline | kFontStrikeOut.
  int Style() const { return FStyle; }
  void SetStyle(int Value) { FStyle = Value & 0xF; }
  bool Bold() const { return (FStyle & kFontBold) != 0; }
  void SetBold(bool Value);
  bool Italic() const { return (FStyle & kFontItalic) != 0; }
  bool Underline() const { return (FStyle & kFontUnderline) != 0; }
  bool StrikeOut() const { return (FStyle & kFontStrikeOut) != 0; }

  const QString& Name() const { return FName; }
  // An empty name is ignored: a font always has a face.
  void SetName(const QString& Value);

  // Pixel size |Height| (Qt's default when the height is 0), the family,
  // bold, italic, underline and strike-out.
  QFont ToQFont() const;

  bool operator==(const TFont& Other) const = default;

 private:
  TColor FColor = 0;
  int FHeight = 0;
  int FPixelsPerInch = 96;
  int FPitch = kPitchDefault;
  int FCharset = kGb2312Charset;
  int FStyle = 0;
  QString FName;
};

}  // namespace lumidot
