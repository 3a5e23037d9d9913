// The naming rules of the save command and the workbook export.
#include "files/save_naming.h"

#include <QFileInfo>

#include "files/safe_file.h"
#include "files/text_file.h"

namespace lumidot {

TSaveNaming SplitSavePath(const QString& Path) {
  const qsizetype NameStart = Path.lastIndexOf(QLatin1Char('/')) + 1;
  // A name ending in "." ("shop.") takes that dot as the start of an empty
  // extension, like any other first dot: the project is shop, the stem
  // /signs/shop, so saving never writes "shop..lmd".
  const qsizetype Dot = Path.indexOf(QLatin1Char('.'), NameStart);
  TSaveNaming Naming;
  if (Dot < 0) {
    Naming.ProjectName = Path.mid(NameStart);
    Naming.Stem = Path;
  } else {
    Naming.ProjectName = Path.mid(NameStart, Dot - NameStart);
    Naming.Stem = Path.left(Dot);
  }
  // The name becomes a line of the project file and a symbol of the
  // script: a line break in the file name must not end that line.
  Naming.ProjectName = ReplaceLineBreaks(Naming.ProjectName, QLatin1Char('_'));
  return Naming;
}

QString WorkbookPath(const QString& Path) {
  return SplitSavePath(Path).Stem + ".xlsx";
}

bool ReplacesUnchosenFile(const QString& Chosen, const QString& Written) {
  return Written != Chosen && QFileInfo::exists(Written) && !SameFile(Chosen, Written);
}

}  // namespace lumidot
