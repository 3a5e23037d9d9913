// Writing the AutoLISP script.
#include "files/script_export.h"

#include "files/text_file.h"

#include "files/number_format.h"

namespace lumidot {

namespace {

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
QString PointLine(double X, double Y) {
  return QStringLiteral("(cons 10 (list %1 %2 0.0))").arg(FormatReal(X), FormatReal(-Y));
}

}  // namespace

QString ScriptSymbol(const QString& ProjectName) {
  QString Symbol = ProjectName;
  for (QChar& C : Symbol) {
    if (!AllowedInSymbol(C)) {
      C = QLatin1Char('_');
    }
  }
  return Symbol;
}

namespace {

void WriteScriptHead(const QString& Name, QStringList& Lines) {
  Lines << "(defun c:" + ScriptSymbol(Name) + " ()";
}

void WriteScriptTail(QStringList& Lines) {
  Lines << QStringLiteral("(command \"zoom\" \"e\")") << QStringLiteral(")");
}

}  // namespace

void WriteScript(const TWords& Words, const THole& Hole, const QString& Name, QStringList& Lines) {
  Lines.clear();
  WriteScriptHead(Name, Lines);
  for (const auto& Word : Words) {
    WriteScript(*Word, Hole, Lines);
  }
  WriteScriptTail(Lines);
}

QByteArray EncodeScript(const TWords& Words, const THole& Hole, const QString& Name) {
  // One character's lines at a time: the encoded bytes take a fraction of
  // the memory the lines would.
  QStringList Lines;
  WriteScriptHead(Name, Lines);
  QByteArray Bytes = EncodeLines(Lines);
  for (const auto& Word : Words) {
    Lines.clear();
    WriteScript(*Word, Hole, Lines);
    Bytes += EncodeLines(Lines);
  }
  Lines.clear();
  WriteScriptTail(Lines);
  return Bytes + EncodeLines(Lines);
}

void WriteScript(const TWord& Word, const THole& Hole, QStringList& Lines) {
  WriteScript(Word.FBHs, Hole, Lines);
}

void WriteScript(const TBHs& Strokes, const THole& Hole, QStringList& Lines) {
  for (const auto& Stroke : Strokes) {
    WriteScript(*Stroke, Hole, Lines);
  }
}

void WriteScript(const TBH& Stroke, const THole& Hole, QStringList& Lines) {
  WriteScript(Stroke.FBHM, Hole, Lines);
  for (const auto& Polygon : Stroke.FBHSub) {
    WriteScript(*Polygon, Hole, Lines);
  }
  for (const auto& Lamp : Stroke.FBHC) {
    WriteScript(*Lamp, Hole, Lines);
  }
}

void WriteScript(const TPolygon& Polygon, const THole& Hole, QStringList& Lines) {
  Lines << QStringLiteral("(entmake");
  if (Hole.FBorderType == 1) {
    Lines << QStringLiteral("(list (cons 0 \"LEADER\")")
          << QStringLiteral("(cons 90 4) (cons 72 1) (cons 71 0)");
  } else {
    Lines << QStringLiteral("(list (cons 0 \"LWPOLYLINE\")")
          << QStringLiteral("(cons 90 4) (cons 70 1)");
  }
  for (const TFloatPoint& P : Polygon.FPoints) {
    Lines << PointLine(P.X, P.Y);
  }
  Lines << QStringLiteral("))");
}

void WriteScript(const TCircle& Lamp, const THole& Hole, QStringList& Lines) {
  const double Radius = Hole.FRealDiameter / 2;
  Lines << QStringLiteral("(entmake") << QStringLiteral("(list (cons 0 \"CIRCLE\")")
        << QStringLiteral("(cons 62 10)") << PointLine(Lamp.FX + Radius, Lamp.FY + Radius)
        << "(cons 40 " + FormatReal(Radius) + ")" << QStringLiteral("))");
}

}  // namespace lumidot
