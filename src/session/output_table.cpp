// Looking outputs up by extension.
#include "session/output_table.h"

#include <QFileInfo>
#include <QStringList>

namespace lumidot {

// Only the part after the last dot of the file name counts, so shop.front.LMD finds the lmd row.
// The pointer refers into the constant table, so callers never free it.
const TOutputFormat* OutputFormatOf(const QString& Path) {
  const QString Suffix = QFileInfo(Path).suffix();
  for (const TOutputFormat& Format : kOutputFormats)
    if (Suffix.compare(QLatin1String(Format.Suffix), Qt::CaseInsensitive) == 0)
      return &Format;
  return nullptr;
}

bool IsDrawingOutput(const QString& Path) {
  const TOutputFormat* Format = OutputFormatOf(Path);
  return Format != nullptr &&
         (Format->Kind == TOutputKind::Drawing || Format->Kind == TOutputKind::Pattern ||
          Format->Kind == TOutputKind::Picture);
}

// Excludes by kind where IsDrawingOutput lists what it accepts, so a kind added to the enum counts
// as a single file here until excluded.
bool IsSingleFileOutput(const QString& Path) {
  const TOutputFormat* Format = OutputFormatOf(Path);
  return Format != nullptr && Format->Kind != TOutputKind::Project &&
         Format->Kind != TOutputKind::Workbook;
}

QString ExportFilter() {
  QStringList Filters;
  // Captions hold Chinese text and need UTF-8 decoding; the first entry becomes Excel文件(*.xlsx).
  for (const TOutputFormat& Format : kOutputFormats)
    if (Format.Exported)
      Filters << QString::fromUtf8(Format.Caption) + QStringLiteral("(*.") +
                     QLatin1String(Format.Suffix) + QLatin1Char(')');
  return Filters.join(QStringLiteral(";;"));
}

}  // namespace lumidot
