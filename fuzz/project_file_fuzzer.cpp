// Fuzzes the project-file reader: any bytes must either read or give one
// std::runtime_error, never crash, hang or allocate without bound. What
// reads must save and read back to the same text (the font line aside,
// whose size field depends on the pixels per inch at the time of reading).
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "files/project_file.h"
#include "files/text_file.h"

namespace {

using namespace lumidot;

QByteArray Saved(const TProjectFile& File) {
  QStringList Lines;
  SaveToStrings(File.Words, File.Hole, File.NameLine.mid(5), Lines);
  for (QString& Line : Lines) {
    if (Line.startsWith(QLatin1String("FFont="))) {
      Line = QStringLiteral("FFont=");
    }
  }
  return EncodeLines(Lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  QByteArray First;
  try {
    const TProjectFile File =
        ParseProjectFile(TTextLines(Bytes, QStringLiteral("fuzz.lmd")), THole());
    First = Saved(File);
    QStringList Lines;
    SaveToStrings(File.Words, File.Hole, File.NameLine.mid(5), Lines);
    const TProjectFile Again =
        ParseProjectFile(TTextLines(EncodeLines(Lines), QStringLiteral("again.lmd")), THole());
    if (Saved(Again) != First) {
      std::abort();  // a file we wrote does not read back as written
    }
  } catch (const std::runtime_error&) {
    if (!First.isEmpty()) {
      std::abort();  // a file we wrote was refused
    }
  }
  return 0;
}
