// Writing the AutoLISP script.
#include "files/script_export.h"

#include "document/budget.h"
#include "files/line_sink.h"

namespace lumidot {

namespace {

// Turns a document into the text of an AutoLISP command, one line at a time. The overloads descend
// from the document through characters and strokes to outlines and lamps, all adding to the same
// TLineSink, so the order of calls is the order of lines in the script. The whole-document
// overload opens the defun before this descent and closes it afterwards; the others write only
// entities, which need that frame around them.
bool AllowedInSymbol(QChar C) {
  switch (C.unicode()) {
    case '(':
    case ')':
    case '"':
    case '\'':
    case ';':
    case '|':
      return false;
    default:
      return !C.isSpace() && C.category() != QChar::Other_Control;
  }
}

// A point with y turned upwards, as the CAD program has it.
void AddPointLine(TAsciiLine& Line, double X, double Y, TLineSink& Lines) {
  Line.Begin() << "(cons 10 (list ";
  Line.Real(X) << " ";
  Line.Real(-Y) << " 0.0))";
  Lines.AddAscii(Line.Line());
}

// One lamp: a red circle of the given radius around its square's centre.
void WriteLamp(const TLamp& Lamp, double Radius, TAsciiLine& Line, TLineSink& Lines) {
  Lines.AddAscii("(entmake");
  Lines.AddAscii("(list (cons 0 \"CIRCLE\")");
  Lines.AddAscii("(cons 62 10)");
  // FX and FY are the corner of the lamp's square, so the radius is added to reach the centre: FX
  // 10, FY 20 and radius 3 give the point 13, -23.
  AddPointLine(Line, Lamp.FX + Radius, Lamp.FY + Radius, Lines);
  Line.Begin() << "(cons 40 ";
  Line.Real(Radius) << ")";
  Lines.AddAscii(Line.Line());
  Lines.AddAscii("))");
}

}  // namespace

QString ScriptSymbol(const QString& ProjectName) {
  // Replacement is one for one, so the length stays the same, but different names can meet: "a b"
  // and "a(b" both give a_b.
  QString Symbol = ProjectName;
  for (QChar& C : Symbol) {
    if (!AllowedInSymbol(C)) {
      C = QLatin1Char('_');
    }
  }
  return Symbol;
}

void WriteScript(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name, TLineSink& Lines) {
  // The symbol may keep non-ASCII letters such as Chinese ones, so this line goes through Add, not
  // AddAscii.
  Lines.Add("(defun c:" + ScriptSymbol(Name) + " ()");
  for (const auto& Word : Words) {
    WriteScript(*Word, Hole, Lines);
  }
  Lines.AddAscii("(command \"zoom\" \"e\")");
  Lines.AddAscii(")");
}

void WriteScript(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name, QStringList& Lines) {
  Lines.clear();
  TLineList List(Lines);
  WriteScript(Words, Hole, Name, List);
}

QByteArray EncodeScript(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name) {
  // About 110 bytes a lamp and 45 a vertex; a lamp is two items (itself
  // and its unit), a vertex one.
  TEncodedLines Bytes(static_cast<std::size_t>(DocumentItems(Words)) * 56 + 256);
  WriteScript(Words, Hole, Name, Bytes);
  return Bytes.Take();
}

void WriteScript(const TCharacter& Word, const TLayoutParameters& Hole, TLineSink& Lines) {
  WriteScript(Word.FStrokes, Hole, Lines);
}

void WriteScript(const TStrokes& Strokes, const TLayoutParameters& Hole, TLineSink& Lines) {
  for (const auto& Stroke : Strokes) {
    WriteScript(*Stroke, Hole, Lines);
  }
}

void WriteScript(const TStroke& Stroke, const TLayoutParameters& Hole, TLineSink& Lines) {
  WriteScript(Stroke.FMainOutline, Hole, Lines);
  for (const auto& Polygon : Stroke.FHoles) {
    WriteScript(*Polygon, Hole, Lines);
  }
  TAsciiLine Line;
  const double Radius = Hole.FRealDiameter / 2;
  for (const auto& Lamp : Stroke.FLamps) {
    WriteLamp(*Lamp, Radius, Line, Lines);
  }
}

void WriteScript(const TPolygon& Polygon, const TLayoutParameters& Hole, TLineSink& Lines) {
  Lines.AddAscii("(entmake");
  if (Hole.FBorderType == 1) {
    Lines.AddAscii("(list (cons 0 \"LEADER\")");
    // Code 72 with 1 makes the leader's path a spline, and 71 with 0 leaves off the arrowhead.
    Lines.AddAscii("(cons 90 4) (cons 72 1) (cons 71 0)");
  } else {
    Lines.AddAscii("(list (cons 0 \"LWPOLYLINE\")");
    // Code 70 with 1 closes the polyline, joining the last vertex to the first.
    Lines.AddAscii("(cons 90 4) (cons 70 1)");
  }
  TAsciiLine Line;
  for (const TFloatPoint& P : Polygon.FPoints) {
    AddPointLine(Line, P.X, P.Y, Lines);
  }
  // Closes the list and then the entmake opened above, in either branch.
  Lines.AddAscii("))");
}

void WriteScript(const TLamp& Lamp, const TLayoutParameters& Hole, TLineSink& Lines) {
  TAsciiLine Line;
  WriteLamp(Lamp, Hole.FRealDiameter / 2, Line, Lines);
}

}  // namespace lumidot
