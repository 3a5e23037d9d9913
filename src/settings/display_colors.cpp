// The display colours: reading and writing them.
#include "settings/display_colors.h"

namespace lumidot {

namespace {

// Earlier versions wrote black, silver and red on every close without
// showing them; read as they are, they would turn a settings file nobody
// chose colours in black. They stand for the first-use look.
constexpr TDisplayColors kNeverChosen{0, kSilver, 255};

}  // namespace

TDisplayColors TDisplayColors::Read(const TSettingsStore& Store) {
  const QString Section = QString::fromLatin1(kSystemSection);
  const TDisplayColors FirstUse;
  TDisplayColors Colors;
  Colors.Back = static_cast<TColor>(Store.ReadInteger(Section, QString::fromLatin1(kKeyBackColor),
                                                      static_cast<int>(FirstUse.Back)));
  Colors.Grid = static_cast<TColor>(Store.ReadInteger(Section, QString::fromLatin1(kKeyGridColor),
                                                      static_cast<int>(FirstUse.Grid)));
  Colors.Word = static_cast<TColor>(Store.ReadInteger(Section, QString::fromLatin1(kKeyWordColor),
                                                      static_cast<int>(FirstUse.Word)));
  return Colors == kNeverChosen ? FirstUse : Colors;
}

void TDisplayColors::Write(TSettingsStore& Store) const {
  const QString Section = QString::fromLatin1(kSystemSection);
  Store.WriteInteger(Section, QString::fromLatin1(kKeyBackColor), static_cast<int>(Back));
  Store.WriteInteger(Section, QString::fromLatin1(kKeyGridColor), static_cast<int>(Grid));
  Store.WriteInteger(Section, QString::fromLatin1(kKeyWordColor), static_cast<int>(Word));
}

}  // namespace lumidot
