// The naming rules of the save command and the workbook export.
#include "files/save_naming.h"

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
  return Naming;
}

QString WorkbookPath(const QString& Path) {
  return SplitSavePath(Path).Stem + ".xlsx";
}

}  // namespace lumidot
