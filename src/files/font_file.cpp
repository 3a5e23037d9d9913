// Loading font files into Qt's application fonts.
#include "files/font_file.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <stdexcept>

#include "files/safe_file.h"

namespace lumidot {

QString LoadFontFile(const QString& Path) {
  const QByteArray Bytes = ReadRegularFile(Path, kMaxFontFileBytes);
  // A file of exactly the limit passes; only a larger one is refused, before Qt is given the data.
  if (Bytes.size() > kMaxFontFileBytes)
    throw std::runtime_error(QStringLiteral("字体文件“%1”太大（超过 %2 MB）")
                                 .arg(Path)
                                 .arg(kMaxFontFileBytes / (1024 * 1024))
                                 .toStdString());
  const int Id = QFontDatabase::addApplicationFontFromData(Bytes);
  // Qt returns -1 for data it cannot load; the empty list lets one check below catch both that and
  // a font without families.
  const QStringList Families = Id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(Id);
  if (Families.isEmpty())
    throw std::runtime_error(
        QStringLiteral("“%1”不是可用的字体文件（应为 TrueType 或 OpenType 字体：.ttf、.otf、.ttc）")
            .arg(Path)
            .toStdString());
  // A collection (.ttc) can register several families, but the caller learns only the first. The
  // id is dropped, so the font stays registered while the application runs.
  return Families.first();
}

bool IsFontInstalled(const QString& Family) {
  if (QFontDatabase::hasFamily(Family))
    return true;
  // A missing family still counts as installed when one of its direct substitutes exists;
  // substitutes of substitutes are not followed.
  const QStringList Substitutes = QFont::substitutes(Family);
  for (const QString& Substitute : Substitutes)
    if (QFontDatabase::hasFamily(Substitute))
      return true;
  return false;
}

QString MissingFontWarning(const QString& Family) {
  if (Family.isEmpty() || IsFontInstalled(Family))
    return {};
  return QStringLiteral(
             "项目使用的字体“%1”没有安装：已有的轮廓都在项目文件中，不受影响；"
             "增加文字时将用其他字体代替，可在字体栏选择该字体文件")
      .arg(Family);
}

}  // namespace lumidot
