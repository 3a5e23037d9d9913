// TSettingsStore, the one way in and out of the settings file; the window and
// the command line each own one and pass it down. The file is INI text in UTF-8: "[section]"
// headers and "key=value" lines. Every call opens the file by name, so nothing is cached and a
// value written is what the next read sees. Every write reaches the file at once; a write the
// system refuses throws "Unable to write to PATH", and a read-only file is never replaced.
#pragma once

#include <QString>

#include "document/font.h"

namespace lumidot {

// The section every caller uses, and the keys with their first-use values;
// those of the new-text dialog's numbers, margin and border are the
// first-use layout parameters (document/layout_parameters.h).
// The main window keeps its placement under its name + "Left", "Top",
// "Width", "Height", defaulting to where it stands.
inline constexpr const char* kSystemSection = "system";
inline constexpr const char* kKeyRatio = "Ratio";
inline constexpr const char* kDefaultRatio = "100%";
inline constexpr const char* kKeyBackColor = "GBackColor";
inline constexpr int kDefaultBackColor = 0xFFFFFF;  // white
inline constexpr const char* kKeyGridColor = "GGridColor";
inline constexpr int kDefaultGridColor = 12632256;  // silver
inline constexpr const char* kKeyWordColor = "GWordColor";
inline constexpr int kDefaultWordColor = 0;  // black
inline constexpr const char* kKeyIntervalV = "IntervalV";
inline constexpr const char* kKeyIntervalH = "IntervalH";
inline constexpr const char* kKeyDiameter = "Diameter";
inline constexpr const char* kKeyWord = "Word";
inline constexpr const char* kDefaultWord = "您";
inline constexpr const char* kKeyWordWidth = "WordWidth";
inline constexpr const char* kKeyWordHeight = "WordHeight";
// Font text; its default is the new-text dialog's font.
inline constexpr const char* kKeyWordFont = "WordFont";
inline constexpr const char* kKeyMargin = "Margin";
inline constexpr const char* kKeyUseMargin = "UseMargin";
inline constexpr const char* kKeyBorder = "Border";
// Lamp power and supplies for the statistics and the exports' labels
// (numbers with a point; the load limit in percent), the PDF pattern's
// paper (plot, a4, a3) and the exports' mirror switch.
inline constexpr const char* kKeyLampWatts = "LampWatts";
inline constexpr const char* kKeySupplyWatts = "SupplyWatts";
inline constexpr const char* kKeySupplyLoad = "SupplyLoad";
inline constexpr const char* kKeyPdfPaper = "PdfPaper";
inline constexpr const char* kDefaultPdfPaper = "plot";
inline constexpr const char* kKeyExportMirror = "ExportMirror";
inline constexpr bool kDefaultExportMirror = false;
// The wiring: the corner where each character's chain starts (tl, tr, bl,
// br), the lamps one controller port drives, the lamps between power
// injections (0: none), and whether the PDF pattern draws the route.
inline constexpr const char* kKeyWireStart = "WireStart";
inline constexpr const char* kKeyPortLamps = "PortLamps";
inline constexpr const char* kKeyInjectEvery = "InjectEvery";
inline constexpr const char* kKeyPdfWiring = "PdfWiring";

// The environment variable that names another settings file.
inline constexpr const char* kSettingsEnvironment = "LUMIDOT_SETTINGS";

class TSettingsStore {
 public:
  // Without a file name: "System.ini" beside the executable.
  TSettingsStore() = default;
  explicit TSettingsStore(const QString& FileName) : FFileName(FileName) {}
  TSettingsStore(const TSettingsStore&) = delete;
  TSettingsStore& operator=(const TSettingsStore&) = delete;

  // The file every operation uses.
  QString FileName() const;
  // An empty name goes back to the file beside the executable.
  void SetFileName(const QString& FileName) { FFileName = FileName; }

  // Sections and keys match without regard to case; values lose surrounding
  // blanks and one pair of surrounding quotes. A missing or unreadable file
  // reads as absent keys.
  QString ReadString(const QString& Section, const QString& Key, const QString& Default) const;
  // Decimal, or hexadecimal after "$" (or "0x"/"0X" with at least one digit
  // after it), with an optional sign; hexadecimal takes up to 32 bits as
  // two's complement. Anything else, or a number outside 32 bits, gives
  // Default.
  int ReadInteger(const QString& Section, const QString& Key, int Default) const;
  // The stored integer is not 0; Default when absent or not a number.
  bool ReadBool(const QString& Section, const QString& Key, bool Default) const;
  // Font := the stored font text decoded into a new font, or DefaultFont
  // when the key is absent or empty. A malformed text throws (see
  // StrToFont) and leaves Font as it was.
  void ReadFont(const QString& Section, const QString& Key, TFont& Font,
                const TFont& DefaultFont) const;

  // Line breaks in Value are written as blanks, so one value stays one line.
  void WriteString(const QString& Section, const QString& Key, const QString& Value);
  void WriteInteger(const QString& Section, const QString& Key, int Value);
  void WriteBool(const QString& Section, const QString& Key, bool Value);
  void WriteFont(const QString& Section, const QString& Key, const TFont& Font);

 private:
  QString FFileName;
};

// "System.ini" in the folder of the executable, whatever the current folder.
QString DefaultSettingsPath();
// The file the program uses: CommandLineFile when given (--settings FILE),
// else the environment variable LUMIDOT_SETTINGS when set and not empty,
// else DefaultSettingsPath().
QString ResolveSettingsPath(const QString& CommandLineFile);

}  // namespace lumidot
