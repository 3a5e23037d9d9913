// The project file (.lmd): every document class's section written into a
// list of lines and read back from one. The file is line-oriented text from
// "Begin Words" to "End Words"; each line is a marker or "key=value", where
// the key ends at the first "=". Reals use the general number format.
//
// Reading never draws and never touches the session: the file's characters are
// appended to the document given and its parameters go into the TLayoutParameters
// given, so a caller can read into a document of its own and take the
// result only when the whole file was read.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/limits.h"
#include "document/text_flow.h"
#include "files/line_sink.h"
#include "files/text_file.h"

namespace lumidot {

// --- writers: each appends its lines ---

// The whole file: "Begin Words", "Name=" + Name, the parameters between
// "Begin Hole" and "End Hole", the flow of the text between "Begin Flow" and
// "End Flow" (only when it is not horizontal without spacing), one
// "Begin Word" … "End Word" section per character, "End Words".
void SaveToStrings(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name,
                   QStringList& Lines, const TTextFlow& Flow = {});
void SaveToStrings(const TDocument& Words, const TLayoutParameters& Parameters, const QString& Name,
                   TLineSink& Lines, const TTextFlow& Flow = {});
// The whole file as saved (EncodeLines of the lines above), encoded line
// by line.
QByteArray EncodeProject(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name,
                         const TTextFlow& Flow = {});
// The 15 parameter lines (FRealWidth= … LayPtType=).
void SaveToStrings(const TLayoutParameters& Hole, TLineSink& Lines);
// The text and box lines, then the strokes section.
void SaveToStrings(const TCharacter& Word, TLineSink& Lines);
// "Begin BHS", "Begin BH" … "End BH" per stroke, "End BHS".
void SaveToStrings(const TStrokes& Strokes, TLineSink& Lines);
// The main outline, the holes and the lamps of one stroke, each in its
// markers; then, when the stroke keeps a design that differs from its
// outlines, "Begin Design", the design's main outline as a point block,
// "Begin DesignHoles", a point block per design hole, "End DesignHoles",
// "End Design".
void SaveToStrings(const TStroke& Stroke, TLineSink& Lines);
// "Begin Polygons", "Begin Polygon" point block "End Polygon" per outline,
// "End Polygons".
void SaveToStrings(const TPolygons& Polygons, TLineSink& Lines);
// The point block: "Begin PolygonPts", "Count = " n, n lines "x=y",
// "End PolygonPts".
void SaveToStrings(const TPolygon& Polygon, TLineSink& Lines);
// "Begin Circle", one lamp line per lamp, "End  Circle" (two blanks).
void SaveToStrings(const TLamps& Lamps, TLineSink& Lines);
// The lamp line "FX=FY" (the top-left corner of the lamp's square).
void SaveToStrings(const TLamp& Lamp, TLineSink& Lines);

// --- readers ---

// The lines being read and the position in them. Index is 0-based; errors
// name the source and the 1-based line number.
class TLineReader {
 public:
  // MaxItems: how many items of the document's budget (lamps, vertices and
  // drawn units, document/limits.h) the file may bring.
  explicit TLineReader(const TTextLines& Lines, std::int64_t MaxItems = kMaxDocumentItems)
      : FLines(Lines), FMaxItems(MaxItems) {}

  int Count() const { return FLines.Count(); }
  // The line at Index; when the text ended before it, throws an error
  // saying that Expected is missing.
  QString Line(int Index, const QString& Expected) const;
  // The bytes of the line at Index, undecoded (TTextLines::Bytes); the same
  // error as Line when the text ended before it.
  std::string_view Bytes(int Index, const QString& Expected) const;
  // Throws: line Index holds Found where Expected should be.
  [[noreturn]] void Fail(int Index, const QString& Expected, const QString& Found) const;
  // Counts Items more, found at line Index, before they are allocated;
  // throws "项目过大，无法处理" naming the file, the line and the count when
  // the file's items pass MaxItems.
  void Spend(std::int64_t Items, int Index) const;

 private:
  void CheckIndex(int Index, const QString& Expected) const;

  const TTextLines& FLines;
  std::int64_t FMaxItems;
  mutable std::int64_t FSpent = 0;
};

// Each reads its section with Index at the line the section starts on (the
// "Begin …" marker, or for a point block any line before it) and leaves
// Index at the section's last line, as the enclosing reader expects. Every
// error is a std::runtime_error naming the file, the line and what was
// expected.

// The whole file, appending its characters to Words and taking its
// parameters into Hole. The first line must be "Begin Words" and the file
// must reach "End Words": anything else is not a whole project file. Name
// receives the whole "Name=" line, Flow (when given) the flow block's
// values; a file without the block leaves Flow as it was.
void LoadFromStrings(TDocument& Words, TLayoutParameters& Hole, const TLineReader& Lines,
                     QString& Name, TTextFlow* Flow = nullptr);
// The 15 parameter lines after "Begin Hole", by position: a line whose key
// is not the expected one is used up and its field keeps its value.
void LoadFromStrings(TLayoutParameters& Hole, const TLineReader& Lines, int& Index);
// The 5 lines after "Begin Word", by position, then the strokes.
void LoadFromStrings(TCharacter& Word, const TLineReader& Lines, int& Index);
void LoadFromStrings(TStrokes& Strokes, const TLineReader& Lines, int& Index);
void LoadFromStrings(TStroke& Stroke, const TLineReader& Lines, int& Index);
// Every "Begin Polygon" up to "End Polygons" becomes a hole (FIsOuter false).
void LoadFromStrings(TPolygons& Polygons, const TLineReader& Lines, int& Index);
// Replaces the vertices with the next point block. A count larger than the
// lines that follow is refused before anything is allocated.
void LoadFromStrings(TPolygon& Polygon, const TLineReader& Lines, int& Index);
void LoadFromStrings(TLamps& Lamps, const TLineReader& Lines, int& Index);
void LoadFromStrings(TLamp& Lamp, const TLineReader& Lines, int& Index);

// A project file read whole into a document of its own.
struct TProjectFile {
  TDocument Words;
  TLayoutParameters Hole;
  QString NameLine;  // the "Name=" line as found, unused by the open command
  // The flow of the text; horizontal without spacing for a file without
  // the block.
  TTextFlow Flow;
};

// Reads Text (Source names it in errors) with the parameters starting from
// Start: fields the file does not give keep Start's values.
TProjectFile ParseProjectFile(const TTextLines& Text, const TLayoutParameters& Start);
// Reads the file at Path whole.
TProjectFile ReadProjectFile(const QString& Path, const TLayoutParameters& Start);

}  // namespace lumidot
