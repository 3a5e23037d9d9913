// The settings file: a small INI reader and writer over raw lines, so lines
// it does not touch keep their bytes, and writes go through an atomic save.
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <cstdint>
#include <stdexcept>

#include "files/font_codec.h"

namespace lumidot {

namespace {

// A settings file beyond this is not ours: reads give defaults and writes
// refuse rather than load it whole for every call.
constexpr qint64 kMaxSettingsBytes = 16 * 1024 * 1024;

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

struct TIniText {
  QList<QByteArray> Lines;  // without line ends
  QByteArray Bom;
  QByteArray LineEnd = "\n";
  bool FinalLineEnd = true;
};

[[noreturn]] void ThrowUnableToWrite(const QString& Path) {
  throw std::runtime_error(
      QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(Path)).toStdString());
}

// False when the file exists but cannot be read whole.
bool LoadIni(const QString& Path, TIniText& Text) {
  QFile file(Path);
  if (!file.exists())
    return true;
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSettingsBytes)
    return false;
  QByteArray bytes = file.read(kMaxSettingsBytes + 1);
  if (bytes.size() > kMaxSettingsBytes)
    return false;
  if (bytes.startsWith(kUtf8Bom)) {
    Text.Bom = kUtf8Bom;
    bytes.remove(0, kUtf8Bom.size());
  }
  if (bytes.isEmpty())
    return true;
  Text.LineEnd = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
  Text.FinalLineEnd = bytes.endsWith('\n');
  Text.Lines = bytes.split('\n');
  if (Text.FinalLineEnd)
    Text.Lines.removeLast();
  for (QByteArray& line : Text.Lines) {
    if (line.endsWith('\r'))
      line.chop(1);
  }
  return true;
}

bool SameName(const QByteArray& Raw, const QString& Name) {
  return QString::fromUtf8(Raw).compare(Name, Qt::CaseInsensitive) == 0;
}

// Where a key lives: its line, and the lines where a new key would go.
struct TKeyPlace {
  int KeyLine = -1;        // the key's line, -1 when absent
  int SectionLine = -1;    // the first matching section header, -1 when absent
  int LastEntryLine = -1;  // last non-blank line of that section
  QByteArray Value;
};

TKeyPlace FindKey(const TIniText& Text, const QString& Section, const QString& Key) {
  TKeyPlace place;
  bool inSection = false;
  bool inFirstSection = false;
  for (int i = 0; i < Text.Lines.size(); ++i) {
    const QByteArray line = Text.Lines[i].trimmed();
    if (line.startsWith('[')) {
      const qsizetype close = line.indexOf(']');
      const QByteArray name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
      inSection = SameName(name, Section);
      inFirstSection = inSection && place.SectionLine < 0;
      if (inFirstSection) {
        place.SectionLine = i;
        place.LastEntryLine = i;
      }
      continue;
    }
    if (!inSection)
      continue;
    if (inFirstSection && !line.isEmpty())
      place.LastEntryLine = i;
    if (line.startsWith(';'))
      continue;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || place.KeyLine >= 0)
      continue;
    if (!SameName(line.left(equals).trimmed(), Key))
      continue;
    QByteArray value = line.mid(equals + 1).trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.mid(1, value.size() - 2);
    }
    place.KeyLine = i;
    place.Value = value;
  }
  return place;
}

int DigitValue(QChar C, bool Hex) {
  const char16_t u = C.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (Hex && u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  if (Hex && u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  return -1;
}

// "$" hexadecimal or decimal with an optional sign; false when Text is
// neither or does not fit 32 bits.
bool ParseInteger(const QString& Text, int& Value) {
  QString text = Text;
  if (text.size() > 2 &&
      (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X")))) {
    text = QLatin1Char('$') + text.mid(2);
  }
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  const bool hex = i < text.size() && text[i] == QLatin1Char('$');
  if (hex)
    ++i;
  if (i >= text.size())
    return false;
  std::uint64_t magnitude = 0;
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], hex);
    if (digit < 0)
      return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    if (magnitude > limit)
      return false;
  }
  if (hex) {
    // Eight hexadecimal digits are a 32-bit pattern: $FFFFFFFF is -1.
    const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    if (negative && bits == INT32_MIN)
      return false;
    Value = negative ? -bits : bits;
    return true;
  }
  if (!negative && magnitude > 0x7FFFFFFFull)
    return false;
  Value = static_cast<int>(negative ? -static_cast<std::int64_t>(magnitude)
                                    : static_cast<std::int64_t>(magnitude));
  return true;
}

}  // namespace

QString TSettingsStore::FileName() const {
  return FFileName.isEmpty() ? DefaultSettingsPath() : FFileName;
}

QString TSettingsStore::ReadString(const QString& Section, const QString& Key,
                                   const QString& Default) const {
  TIniText text;
  if (!LoadIni(FileName(), text))
    return Default;
  const TKeyPlace place = FindKey(text, Section, Key);
  return place.KeyLine < 0 ? Default : QString::fromUtf8(place.Value);
}

int TSettingsStore::ReadInteger(const QString& Section, const QString& Key, int Default) const {
  int value = 0;
  return ParseInteger(ReadString(Section, Key, QString()), value) ? value : Default;
}

bool TSettingsStore::ReadBool(const QString& Section, const QString& Key, bool Default) const {
  return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TSettingsStore::ReadFont(const QString& Section, const QString& Key, TFont& Font,
                              const TFont& DefaultFont) const {
  const QString text = ReadString(Section, Key, QString());
  if (text.isEmpty()) {
    Font = DefaultFont;
    return;
  }
  TFont stored;
  StrToFont(text, stored);
  Font = stored;
}

void TSettingsStore::WriteString(const QString& Section, const QString& Key, const QString& Value) {
  const QString path = FileName();
  const QFileInfo info(path);
  // The owner's write bit decides, also for a user the system would let
  // through: a file marked read-only stays as it is.
  if (info.exists() && (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner))) {
    ThrowUnableToWrite(path);
  }
  TIniText text;
  if (!LoadIni(path, text))
    ThrowUnableToWrite(path);

  QString flat = Value;
  flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QByteArray line = Key.toUtf8() + '=' + flat.toUtf8();
  const TKeyPlace place = FindKey(text, Section, Key);
  if (place.KeyLine >= 0) {
    text.Lines[place.KeyLine] = line;
  } else if (place.SectionLine >= 0) {
    text.Lines.insert(place.LastEntryLine + 1, line);
  } else {
    text.Lines.append('[' + Section.toUtf8() + ']');
    text.Lines.append(line);
  }

  QByteArray bytes = text.Bom + text.Lines.join(text.LineEnd);
  if (text.FinalLineEnd)
    bytes += text.LineEnd;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    ThrowUnableToWrite(path);
  }
}

void TSettingsStore::WriteInteger(const QString& Section, const QString& Key, int Value) {
  WriteString(Section, Key, QString::number(Value));
}

void TSettingsStore::WriteBool(const QString& Section, const QString& Key, bool Value) {
  WriteString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsStore::WriteFont(const QString& Section, const QString& Key, const TFont& Font) {
  WriteString(Section, Key, FontToStr(Font));
}

QString DefaultSettingsPath() {
  // Without an application object there is no executable folder to ask.
  const QString folder =
      QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : QString();
  return folder.isEmpty() ? QStringLiteral("System.ini") : QDir(folder).filePath("System.ini");
}

QString ResolveSettingsPath(const QString& CommandLineFile) {
  if (!CommandLineFile.isEmpty())
    return CommandLineFile;
  const QString environment = qEnvironmentVariable(kSettingsEnvironment);
  if (!environment.isEmpty())
    return environment;
  return DefaultSettingsPath();
}

}  // namespace lumidot
