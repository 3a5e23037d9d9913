// The file commands of a document session: save, open, export, count.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>

#include "document/budget.h"
#include "document/layout_parameters.h"
#include "document/limits.h"
#include "files/line_sink.h"
#include "files/project_file.h"
#include "files/safe_file.h"
#include "files/save_naming.h"
#include "files/script_export.h"
#include "files/text_file.h"
#include "layout/render.h"
#include "session/document_session.h"

namespace lumidot {

QStringList TDocumentSession::SaveProject(const QString& Path) {
  const TSaveNaming Naming = SplitSavePath(Path);
  if (Naming.ProjectName.isEmpty()) {
    return {};
  }
  // Both targets are checked before any work; the lock beside the project
  // makes a second save of the same project wait for this one.
  WritableTarget(Naming.ScriptPath());
  const QString LockPath = LockPathFor(WritableTarget(Naming.ProjectPath()));
  // Both are written straight into their temporaries, a piece at a time: a
  // sign of a million lamps never holds its script (some 100 MB) in memory.
  const auto Streamed = [](std::function<void(TLineSink&)> Write) {
    return [Write = std::move(Write)](TPendingFile& File) {
      TEncodedLines Lines([&File](const char* Data, std::size_t Size) { File.Write(Data, Size); });
      Write(Lines);
      Lines.Flush();
    };
  };
  const QString& Name = Naming.ProjectName;
  return WriteFilesTogether({{Naming.ScriptPath(), {}, Streamed([&](TLineSink& Lines) {
                                WriteScript(Words, Parameters, Name, Lines);
                              })},
                             {Naming.ProjectPath(), {}, Streamed([&](TLineSink& Lines) {
                                SaveToStrings(Words, Parameters, Name, Lines, Flow);
                              })}},
                            LockPath);
}

void TDocumentSession::OpenProject(const QString& Path) {
  Record(QStringLiteral("打开"), {}, [&] { ReadProject(Path); });
}

void TDocumentSession::ReadProject(const QString& Path) {
  const TTextLines Text = ReadTextFile(Path);
  // The characters are read after the ones present, the parameters into a
  // copy; a refused file takes its characters back and leaves the
  // parameters alone.
  const int First = Words.Count();
  auto DropRead = [&] {
    while (Words.Count() > First) {
      Words.Delete(Words.Count() - 1);
    }
  };
  TLayoutParameters Read = Parameters;
  QString Name;
  TTextFlow ReadFlow;
  try {
    // The file may bring what the document's budget has left.
    LoadFromStrings(Words, Read,
                    TLineReader(Text, kMaxDocumentItems - DocumentItems(Words) - GridLines()), Name,
                    &ReadFlow);
  } catch (...) {
    DropRead();
    throw;
  }

  // Appended characters go right of those present, by whole lamp pitches
  // (the file's), so their lamps stay on the lattice; a file opened into an
  // empty document keeps its positions.
  ShiftCharacters(Words, First, AppendShift(Words, First, Read.FRealWidth));

  // The lamps are drawn with the file's diameter.
  // The units added here are the program's, never pen-drawn lamps, even
  // while the pen is active.
  const bool WasIgnoring = IgnoreAddedUnits;
  IgnoreAddedUnits = true;
  try {
    for (int i = First; i < Words.Count(); ++i) {
      FDrawing.DrawCharacter(*Words.Items(i), Read.FRealDiameter);
    }
  } catch (const std::exception& Error) {
    // The drawing refuses what it cannot show (a negative lamp diameter,
    // say): take back what was drawn and report it as the file's fault.
    for (int i = First; i < Words.Count(); ++i) {
      FDrawing.EraseCharacter(*Words.Items(i));
    }
    DropRead();
    IgnoreAddedUnits = WasIgnoring;
    throw std::runtime_error(QStringLiteral("项目文件“%1”无法绘制：%2")
                                 .arg(Path, QString::fromUtf8(Error.what()))
                                 .toStdString());
  }
  Parameters = Read;
  // A file opened into an empty document brings its flow; appended to a
  // document, it follows the flow already there.
  if (First == 0)
    Flow = ReadFlow;
  UpdateGrid();
  IgnoreAddedUnits = WasIgnoring;
  DocumentChanged();
}

TCellExport TDocumentSession::ExportCells(const QString& Path, const TPowerSettings& Power,
                                          const TBomSettings& Bom) {
  return lumidot::ExportCells(Words, Parameters, Path, Power, Wiring, Bom);
}

}  // namespace lumidot
