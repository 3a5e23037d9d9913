// How a chosen file path becomes the project name and the paths written:
// the save command's stem rule and the workbook export's ".xlsx" rule.
// Folders are separated by "/".
#pragma once

#include <QString>

namespace lumidot {

struct TSaveNaming {
  QString ProjectName;  // the file name up to its first ".", line breaks made "_"
  QString Stem;         // the path without that extension
  QString ScriptPath() const { return Stem + QStringLiteral(".lsp"); }
  QString ProjectPath() const { return Stem + QStringLiteral(".lmd"); }
};

// The first "." of the file name (the text after the last "/") starts the
// extension; a "." in a folder name does not count. Without a "." the whole
// path is the stem. /signs/shop.front.lmd gives shop and /signs/shop;
// /signs/.lmd gives an empty project name (the caller then writes nothing).
TSaveNaming SplitSavePath(const QString& Path);

// The workbook's path: everything from the first "." of the file name
// removed, then ".xlsx" appended (/plan.2/shop.old.xls gives
// /plan.2/shop.xlsx).
QString WorkbookPath(const QString& Path);

// Whether writing Written would replace an existing file other than
// Chosen, the path the user picked (the rules above can name a file beside
// it: choosing /signs/shop.front.lmd writes /signs/shop.lmd).
bool ReplacesUnchosenFile(const QString& Chosen, const QString& Written);

}  // namespace lumidot
