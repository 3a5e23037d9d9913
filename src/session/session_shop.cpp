// The shop outputs of a document session: statistics, DXF, PDF.
#include "document/layout_parameters.h"
#include "files/dxf_export.h"
#include "session/document_session.h"
#include "settings/shop_settings.h"

namespace lumidot {

TLampStats TDocumentSession::Statistics(const TPowerSettings& Power) {
  Words.RefreshFromUnits();
  return ComputeLampStats(Words, Power);
}

void TDocumentSession::ExportDxf(const QString& Path, bool Mirror) {
  Words.RefreshFromUnits();
  WriteDxf(Words, GHole, ReadPowerSettings(GSettingsStore), Path, Mirror);
}

int TDocumentSession::ExportPdf(const QString& Path, TPaper Paper, bool Mirror) {
  Words.RefreshFromUnits();
  FProgress.Show();
  try {
    const int Pages = WritePdfPattern(Words, GHole, ReadPowerSettings(GSettingsStore), Path, Paper,
                                      Mirror, &FProgress);
    FProgress.Hide();
    return Pages;
  } catch (...) {
    FProgress.Hide();
    throw;
  }
}

}  // namespace lumidot
