// The shop outputs of a document session: statistics, the route, DXF, PDF,
// the lamp list, the pixel controller's model and the pictures.
#include <QFileInfo>
#include <QStringList>

#include "document/layout_parameters.h"
#include "files/document_picture.h"
#include "files/dxf_export.h"
#include "files/lamp_list.h"
#include "files/safe_file.h"
#include "files/xlights_model.h"
#include "layout/document_wiring.h"
#include "session/document_session.h"

namespace lumidot {

namespace {

// Keeps document order with one entry per character, so entry i is the text of the i-th character,
// repeated texts included.
QStringList CharacterTexts(const TDocument& Words) {
  QStringList Texts;
  for (const auto& Word : Words) {
    Texts << Word->FText;
  }
  return Texts;
}

}  // namespace

TRoute TDocumentSession::Route(const TPowerSettings& Power) {
  // The statistics come first because the route is laid for the number of supplies they work out
  // from Power.
  const TLampStats Stats = ComputeLampStats(Words, Power);
  return RouteDocument(Words, Parameters, Wiring, Stats.Supplies);
}

TLampStats TDocumentSession::Statistics(const TPowerSettings& Power) {
  TLampStats Stats = ComputeLampStats(Words, Power);
  // Routes with the supplies just computed, the same inputs Route uses, so equal Power settings
  // describe the same wiring in both.
  AddWiringStats(Stats, RouteDocument(Words, Parameters, Wiring, Stats.Supplies));
  return Stats;
}

void TDocumentSession::ExportDxf(const QString& Path, bool Mirror, const TPowerSettings& Power) {
  WriteDxf(Words, Parameters, Power, Wiring, Path, Mirror);
}

int TDocumentSession::ExportPdf(const QString& Path, TPaper Paper, bool Mirror,
                                const TPowerSettings& Power, bool DrawRoute) {
  FProgress.Show();
  try {
    const int Pages = WritePdfPattern(Words, Parameters, Power, Path, Paper, Mirror, &FProgress,
                                      DrawRoute ? std::optional(Wiring) : std::nullopt);
    FProgress.Hide();
    return Pages;
  } catch (...) {
    // The progress display must go away on failure too; the rethrow leaves reporting the error to
    // the caller.
    FProgress.Hide();
    throw;
  }
}

void TDocumentSession::ExportLampList(const QString& Path, const TPowerSettings& Power) {
  const TRoute Lamps = Route(Power);
  // The whole list is built before the write starts, so an error in routing or formatting leaves
  // Path untouched.
  WriteFileAtomically(Path, LampListCsv(Lamps, CharacterTexts(Words)));
}

QString TDocumentSession::ExportPixelModel(const QString& Path, const TPowerSettings& Power) {
  const TRoute Lamps = Route(Power);
  QString Note;
  // Note is filled while the model text is built, before the write; if the write throws, the
  // caller gets no note. The model is named after the file without its last suffix:
  // "sign.v2.xmodel" gives "sign.v2".
  WriteFileAtomically(Path, XLightsModel(Lamps, TLattice::Of(Parameters), CharacterTexts(Words),
                                         QFileInfo(Path).completeBaseName(), &Note));
  return Note;
}

void TDocumentSession::SavePicture(const QString& Path, double PixelsPerMm, bool TrueScale) {
  SaveDocumentPicture(Words, Parameters, Path, PixelsPerMm, TrueScale);
}

}  // namespace lumidot
