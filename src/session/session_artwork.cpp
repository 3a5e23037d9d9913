// The document session's import of artwork: an SVG drawing, a traced
// picture or a DXF drawing laid out as one more character.
#include <QFileInfo>
#include <optional>
#include <stdexcept>

#include "document/budget.h"
#include "document/layout_parameters.h"
#include "files/artwork_file.h"
#include "files/text_file.h"
#include "outline/polygon_tree.h"
#include "session/document_session.h"

namespace lumidot {

QString TDocumentSession::ImportArtwork(const QString& Path, TArtworkFit Fit, double Size) {
  TArtworkRequest Request;
  Request.Fit = Fit;
  Request.Size = Size;
  return ImportArtwork(Path, Request);
}

QString TDocumentSession::ImportArtwork(const QString& Path, const TArtworkRequest& Request) {
  // The lamps need the document's lattice: without a text or a project
  // there is none yet.
  if (Words.Count() == 0 && !(Parameters.FRealWidth >= 1 && Parameters.FRealHeight >= 1))
    throw std::runtime_error("请先新建文字或打开项目，再导入图形");
  if (const std::optional<QString> problem =
          CheckTextFlow(Flow, Parameters.FWordWidth, Parameters.FWordHeight))
    throw std::runtime_error(problem->toStdString());
  // Read and checked whole before anything changes.
  TArtwork artwork = ReadArtworkFile(Path, Request);
  std::int64_t vertices = 0;
  for (const auto& outline : artwork.FOutlines)
    vertices += outline->PointCount();
  CheckDocumentBudget(static_cast<double>(DocumentItems(Words)) + 1 +
                      static_cast<double>(vertices));

  // The tree row and the project file name it by the file, on one line.
  const QString name = ReplaceLineBreaks(QFileInfo(Path).fileName(), QLatin1Char(' '));
  // Where the artwork's top-left corner lands on the sheet, for the warning.
  TRealBound box;
  Record(QStringLiteral("导入图形"), {}, [&] {
    IgnoreAddedUnits = true;
    SkippedCharacters.clear();
    const int first = Words.Count();
    TBoxCursor cursor(DocumentBoxes(Words), Flow, Parameters.FWordWidth, Parameters.FWordHeight, 1);
    TCharacter& character = *Words.Items(Words.AddCharacter(name, Parameters));
    character.FRealBound = cursor.Next(artwork.FWidth, artwork.FHeight);
    box = character.FRealBound;
    // Nested as glyph outlines are: a shape inside another is its hole.
    TPolygonTree tree;
    for (const auto& outline : artwork.FOutlines)
      tree.Insert(*outline);
    tree.MakeStrokes(character.FStrokes);
    // The outlines have their size already: no stretch.
    LayOutNewCharacters(first, {1.0});
  });
  // The outlines are moved by whole millimetres into their box.
  return artwork.SkippedWarning(static_cast<double>(Round(box.Left)),
                                static_cast<double>(Round(box.Top)));
}

}  // namespace lumidot
