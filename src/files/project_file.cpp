// Writing and reading the sections of the project file.
#include "files/project_file.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "document/budget.h"
#include "document/limits.h"
#include "document/parameter_limits.h"
#include "files/codepage.h"
#include "files/font_codec.h"
#include "files/number_format.h"

namespace lumidot {

namespace {

const QString kBeginWords = QStringLiteral("Begin Words");
const QString kEndWords = QStringLiteral("End Words");
const QString kBeginHole = QStringLiteral("Begin Hole");
const QString kEndHole = QStringLiteral("End Hole");
const QString kBeginWord = QStringLiteral("Begin Word");
const QString kEndWord = QStringLiteral("End Word");
const QString kBeginBHS = QStringLiteral("Begin BHS");
const QString kEndBHS = QStringLiteral("End BHS");
const QString kBeginBH = QStringLiteral("Begin BH");
const QString kEndBH = QStringLiteral("End BH");
const QString kBeginBHM = QStringLiteral("Begin BHM");
const QString kEndBHM = QStringLiteral("End BHM");
const QString kBeginBHSub = QStringLiteral("Begin BHSub");
const QString kEndBHSub = QStringLiteral("End BHSub");
const QString kBeginBHC = QStringLiteral("Begin BHC");
const QString kEndBHC = QStringLiteral("End BHC");
const QString kBeginPolygons = QStringLiteral("Begin Polygons");
const QString kEndPolygons = QStringLiteral("End Polygons");
const QString kBeginPolygon = QStringLiteral("Begin Polygon");
const QString kEndPolygon = QStringLiteral("End Polygon");
const QString kBeginPolygonPts = QStringLiteral("Begin PolygonPts");
const QString kEndPolygonPts = QStringLiteral("End PolygonPts");
const QString kBeginCircle = QStringLiteral("Begin Circle");
const QString kEndCircle = QStringLiteral("End  Circle");  // two blanks, as files have it
constexpr std::string_view kEndCircleBytes = "End  Circle";
// A stroke's design, after its lamps: the main outline's point block, then
// one point block per hole. A reader that knows only the stroke's own
// sections passes over it, as it holds none of their markers.
const QString kBeginDesign = QStringLiteral("Begin Design");
const QString kEndDesign = QStringLiteral("End Design");
const QString kBeginDesignHoles = QStringLiteral("Begin DesignHoles");
const QString kEndDesignHoles = QStringLiteral("End DesignHoles");
// The flow of the text, once, after the parameters: "key=value" lines that a
// reader of the top level passes over.
const QString kBeginFlow = QStringLiteral("Begin Flow");
const QString kEndFlow = QStringLiteral("End Flow");
const QString kFlowDirection = QStringLiteral("Direction");
const QString kFlowHorizontal = QStringLiteral("Horizontal");
const QString kFlowVertical = QStringLiteral("Vertical");
const QString kFlowLetterSpacing = QStringLiteral("LetterSpacing");
const QString kFlowLineSpacing = QStringLiteral("LineSpacing");
const QString kFlowProportional = QStringLiteral("Proportional");

QString LampExpected() {
  return QStringLiteral("灯位“x=y”或“End  Circle”（两个空格）");
}

QString Quoted(const QString& Text) {
  return QStringLiteral("“%1”").arg(Text);
}

// The key is everything before the first "="; a line without "=" has none.
std::optional<QString> KeyOf(const QString& Line) {
  const qsizetype Eq = Line.indexOf(QLatin1Char('='));
  if (Eq < 0) {
    return std::nullopt;
  }
  return Line.left(Eq);
}

// The value is everything after the first "=" (it may hold more "=").
QString ValueOf(const QString& Line) {
  return Line.mid(Line.indexOf(QLatin1Char('=')) + 1);
}

double RealValue(const TLineReader& Lines, int Index, const QString& Line, const QString& Key) {
  const auto Value = ParseReal(ValueOf(Line));
  if (!Value) {
    Lines.Fail(Index, QStringLiteral("%1后的实数").arg(Quoted(Key + "=")), Line);
  }
  return *Value;
}

// A real within Most in magnitude (the limits of the project's numbers).
double BoundedReal(const TLineReader& Lines, int Index, const QString& Line, const QString& Key,
                   double Most) {
  const double Value = RealValue(Lines, Index, Line, Key);
  if (!(std::fabs(Value) <= Most)) {
    Lines.Fail(Index,
               QStringLiteral("%1后绝对值不超过 %2 毫米的实数")
                   .arg(Quoted(Key + "="), QString::number(Most, 'f', 0)),
               Line);
  }
  return Value;
}

std::int64_t IntegerValue(const TLineReader& Lines, int Index, const QString& Line,
                          const QString& Key, std::int64_t Min, std::int64_t Max) {
  const auto Value = ParseInteger(ValueOf(Line), Min, Max);
  if (!Value) {
    Lines.Fail(Index,
               QStringLiteral("%1后 %2 到 %3 之间的整数").arg(Quoted(Key + "=")).arg(Min).arg(Max),
               Line);
  }
  return *Value;
}

// "x=y" as two reals read straight from the line's bytes; nothing when the
// line is not exactly that. A line that reads is plain ASCII, so its text is
// its bytes.
std::optional<TFloatPoint> PointFromBytes(std::string_view Line) {
  const std::size_t Eq = Line.find('=');
  if (Eq == std::string_view::npos) {
    return std::nullopt;
  }
  const auto X = ParseRealBytes(Line.substr(0, Eq));
  if (!X) {
    return std::nullopt;
  }
  const auto Y = ParseRealBytes(Line.substr(Eq + 1));
  if (!Y) {
    return std::nullopt;
  }
  return TFloatPoint{*X, *Y};
}

// The point read from line Index, or the error naming the line as text
// (which may be the error that the line is not GB18030).
TFloatPoint CheckedPoint(const TLineReader& Lines, int Index, const std::optional<TFloatPoint>& P,
                         const QString& What) {
  if (!P) {
    Lines.Fail(Index, What, Lines.Line(Index, What));
  }
  if (std::fabs(P->X) > kMaxCoordinate || std::fabs(P->Y) > kMaxCoordinate) {
    Lines.Fail(Index, QStringLiteral("绝对值不超过 100000000 毫米的坐标"), Lines.Line(Index, What));
  }
  return *P;
}

// "x=y" as two reals, for vertices and lamps.
TFloatPoint PointLine(const TLineReader& Lines, int Index, const QString& What) {
  return CheckedPoint(Lines, Index, PointFromBytes(Lines.Bytes(Index, What)), What);
}

// The line "x=y" of a vertex or a lamp, built in Line.
void AddXYLine(TAsciiLine& Line, double X, double Y, TLineSink& Lines) {
  Line.Begin().Real(X) << "=";
  Lines.AddAscii(Line.Real(Y).Line());
}

void AddPointBlock(const TPolygon& Polygon, TLineSink& Lines) {
  TAsciiLine Line;
  Lines.Add(kBeginPolygonPts);
  Lines.AddAscii((Line.Begin() << "Count = " << std::to_string(Polygon.PointCount())).Line());
  for (const TFloatPoint& P : Polygon.FPoints) {
    AddXYLine(Line, P.X, P.Y, Lines);
  }
  Lines.Add(kEndPolygonPts);
}

constexpr qsizetype kMaxFontNameBytes = 0xFFFF;

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The parameter lines, in file order: each TLayoutParameters field the file keeps, by
// its key. The writer writes every row; the reader expects the rows on
// consecutive lines in this order.
using THoleField = std::variant<double TLayoutParameters::*, std::int32_t TLayoutParameters::*,
                                bool TLayoutParameters::*, TFont TLayoutParameters::*,
                                std::uint8_t TLayoutParameters::*>;

struct THoleKey {
  const char* Key;
  THoleField Field;
};

const THoleKey kHoleKeys[] = {
    {"FRealWidth", &TLayoutParameters::FRealWidth},
    {"FRealHeight", &TLayoutParameters::FRealHeight},
    {"FRealInterH", &TLayoutParameters::FRealInterH},
    {"FRealInterV", &TLayoutParameters::FRealInterV},
    {"FRealDiameter", &TLayoutParameters::FRealDiameter},
    {"FWordHeight", &TLayoutParameters::FWordHeight},
    {"FWordWidth", &TLayoutParameters::FWordWidth},
    {"FRelativeH", &TLayoutParameters::FRelativeH},
    {"FRelativeW", &TLayoutParameters::FRelativeW},
    {"FRelativeD", &TLayoutParameters::FRelativeD},
    {"FRelativeSH", &TLayoutParameters::FRelativeSH},
    {"FRelativeSW", &TLayoutParameters::FRelativeSW},
    {"FEnableCoverLine", &TLayoutParameters::FEnableCoverLine},
    {"FFont", &TLayoutParameters::FFont},
    {"LayPtType", &TLayoutParameters::LayPtType},
};

// One visitor per direction; each handles every kind of field.
template <typename... Kinds>
struct TOverloaded : Kinds... {
  using Kinds::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang before 17).
template <typename... Kinds>
TOverloaded(Kinds...) -> TOverloaded<Kinds...>;

}  // namespace

// --- writers ---

namespace {

void SaveFlow(const TTextFlow& Flow, TLineSink& Lines) {
  // A horizontal text without spacing is what a file without the block
  // reads as: such a file stays as it always was.
  if (Flow == TTextFlow{}) {
    return;
  }
  Lines.Add(kBeginFlow);
  Lines.Add(kFlowDirection + QLatin1Char('=') +
            (Flow.Direction == TTextDirection::Vertical ? kFlowVertical : kFlowHorizontal));
  Lines.Add(kFlowLetterSpacing + QLatin1Char('=') + FormatReal(Flow.LetterSpacing));
  Lines.Add(kFlowLineSpacing + QLatin1Char('=') + FormatReal(Flow.LineSpacing));
  Lines.Add(kFlowProportional + QLatin1Char('=') + (Flow.Proportional ? "1" : "0"));
  Lines.Add(kEndFlow);
}

void SaveHead(const TLayoutParameters& Hole, const QString& Name, TLineSink& Lines) {
  // No value may carry a line break: it would end its line and let the
  // rest be read as lines of their own.
  if (HasLineBreak(Hole.FFont.Name())) {
    throw std::runtime_error(kLineBreakInFont);
  }
  // The font text counts its name in four hexadecimal digits: a longer name
  // would be read back cut and shifted.
  if (ToGb18030(Hole.FFont.Name()).size() > kMaxFontNameBytes) {
    throw std::runtime_error(QStringLiteral("字体名称过长（超过 %1 字节），无法写入项目文件")
                                 .arg(kMaxFontNameBytes)
                                 .toStdString());
  }
  Lines.Add(kBeginWords);
  Lines.Add(QStringLiteral("Name=") + ReplaceLineBreaks(Name, QLatin1Char('_')));
  Lines.Add(kBeginHole);
  SaveToStrings(Hole, Lines);
  Lines.Add(kEndHole);
}

void SaveWords(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name,
               const TTextFlow& Flow, TLineSink& Lines) {
  SaveHead(Hole, Name, Lines);
  SaveFlow(Flow, Lines);
  for (const auto& Word : Words) {
    Lines.Add(kBeginWord);
    SaveToStrings(*Word, Lines);
    Lines.Add(kEndWord);
  }
  Lines.Add(kEndWords);
}

}  // namespace

void SaveToStrings(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name,
                   QStringList& Lines, const TTextFlow& Flow) {
  TLineList List(Lines);
  SaveWords(Words, Hole, Name, Flow, List);
}

void SaveToStrings(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name,
                   TLineSink& Lines, const TTextFlow& Flow) {
  SaveWords(Words, Hole, Name, Flow, Lines);
}

QByteArray EncodeProject(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name,
                         const TTextFlow& Flow) {
  // About 20 bytes a lamp (two items: itself and its unit) and a vertex.
  const std::int64_t Items = DocumentItems(Words);
  if (Items > kMaxDocumentItems) {
    throw std::runtime_error(QStringLiteral("%1：有 %2 项（灯管、顶点与图元），最多 %3 项；"
                                            "这样的项目文件无法再打开，没有保存")
                                 .arg(QString::fromUtf8(kTooLargeDocument))
                                 .arg(Items)
                                 .arg(kMaxDocumentItems)
                                 .toStdString());
  }
  TEncodedLines Bytes(static_cast<std::size_t>(Items) * 12 + 1024);
  SaveWords(Words, Hole, Name, Flow, Bytes);
  QByteArray Encoded = Bytes.Take();
  // Only a character's own text can take a file of a document within the
  // budget past what the reader takes.
  if (Encoded.size() > kMaxTextFileBytes) {
    throw std::runtime_error(
        QStringLiteral("%1：项目文件将有 %2 MB，超过了能打开的 %3 MB；请删去一些字符后再保存")
            .arg(QString::fromUtf8(kTooLargeDocument))
            .arg((Encoded.size() + (1 << 20) - 1) >> 20)
            .arg(kMaxTextFileBytes >> 20)
            .toStdString());
  }
  return Encoded;
}

void SaveToStrings(const TLayoutParameters& Hole, TLineSink& Lines) {
  for (const THoleKey& Key : kHoleKeys) {
    const QString Value = std::visit(
        TOverloaded{
            // The integer fields go through the real format too; for
            // integers it is plain decimal.
            [&Hole](double TLayoutParameters::*F) { return FormatReal(Hole.*F); },
            [&Hole](std::int32_t TLayoutParameters::*F) { return FormatReal(Hole.*F); },
            [&Hole](bool TLayoutParameters::*F) {
              return QString::fromLatin1(Hole.*F ? "1" : "0");
            },
            [&Hole](TFont TLayoutParameters::*F) { return FontToStr(Hole.*F); },
            [&Hole](std::uint8_t TLayoutParameters::*F) { return QString::number(Hole.*F); },
        },
        Key.Field);
    Lines.Add(QLatin1String(Key.Key) + QLatin1Char('=') + Value);
  }
}

void SaveToStrings(const TCharacter& Word, TLineSink& Lines) {
  if (HasLineBreak(Word.FText)) {
    throw std::runtime_error(kLineBreakInText);
  }
  Lines.Add("FWordStr=" + Word.FText);
  TAsciiLine Line;
  Lines.AddAscii((Line.Begin() << "FRealBound.Left=").Real(Word.FRealBound.Left).Line());
  Lines.AddAscii((Line.Begin() << "FRealBound.Top=").Real(Word.FRealBound.Top).Line());
  Lines.AddAscii((Line.Begin() << "FRealBound.Width=").Real(Word.FRealBound.Width).Line());
  Lines.AddAscii((Line.Begin() << "FRealBound.Height=").Real(Word.FRealBound.Height).Line());
  SaveToStrings(Word.FStrokes, Lines);
}

void SaveToStrings(const TStrokes& Strokes, TLineSink& Lines) {
  Lines.Add(kBeginBHS);
  for (const auto& Stroke : Strokes) {
    Lines.Add(kBeginBH);
    SaveToStrings(*Stroke, Lines);
    Lines.Add(kEndBH);
  }
  Lines.Add(kEndBHS);
}

void SaveToStrings(const TStroke& Stroke, TLineSink& Lines) {
  Lines.Add(kBeginBHM);
  SaveToStrings(Stroke.FMainOutline, Lines);
  Lines.Add(kEndBHM);
  Lines.Add(kBeginBHSub);
  SaveToStrings(Stroke.FHoles, Lines);
  Lines.Add(kEndBHSub);
  Lines.Add(kBeginBHC);
  SaveToStrings(Stroke.FLamps, Lines);
  Lines.Add(kEndBHC);
  // The design only where it is not the outlines themselves.
  if (Stroke.DesignDiffers()) {
    Lines.Add(kBeginDesign);
    TPolygon Outline;
    Outline.FPoints = Stroke.FDesign->Main;
    AddPointBlock(Outline, Lines);
    Lines.Add(kBeginDesignHoles);
    for (const auto& Hole : Stroke.FDesign->Holes) {
      Outline.FPoints = Hole;
      AddPointBlock(Outline, Lines);
    }
    Lines.Add(kEndDesignHoles);
    Lines.Add(kEndDesign);
  }
}

void SaveToStrings(const TPolygons& Polygons, TLineSink& Lines) {
  Lines.Add(kBeginPolygons);
  for (const auto& Polygon : Polygons) {
    Lines.Add(kBeginPolygon);
    SaveToStrings(*Polygon, Lines);
    Lines.Add(kEndPolygon);
  }
  Lines.Add(kEndPolygons);
}

void SaveToStrings(const TPolygon& Polygon, TLineSink& Lines) {
  AddPointBlock(Polygon, Lines);
}

void SaveToStrings(const TLamps& Lamps, TLineSink& Lines) {
  Lines.Add(kBeginCircle);
  TAsciiLine Line;
  for (const auto& Lamp : Lamps) {
    AddXYLine(Line, Lamp->FX, Lamp->FY, Lines);
  }
  Lines.Add(kEndCircle);
}

void SaveToStrings(const TLamp& Lamp, TLineSink& Lines) {
  TAsciiLine Line;
  AddXYLine(Line, Lamp.FX, Lamp.FY, Lines);
}

// --- readers ---

void TLineReader::CheckIndex(int Index, const QString& Expected) const {
  if (Index < 0 || Index >= FLines.Count()) {
    if (FLines.Count() == 0) {
      throw std::runtime_error(QStringLiteral("项目文件“%1”是空的，缺少%2")
                                   .arg(FLines.Source(), Expected)
                                   .toStdString());
    }
    throw std::runtime_error(QStringLiteral("项目文件“%1”不完整：在第 %2 行后就结束了，缺少%3")
                                 .arg(FLines.Source())
                                 .arg(FLines.Count())
                                 .arg(Expected)
                                 .toStdString());
  }
}

QString TLineReader::Line(int Index, const QString& Expected) const {
  CheckIndex(Index, Expected);
  return FLines.Line(Index);
}

std::string_view TLineReader::Bytes(int Index, const QString& Expected) const {
  CheckIndex(Index, Expected);
  return FLines.Bytes(Index);
}

void TLineReader::Fail(int Index, const QString& Expected, const QString& Found) const {
  // A line of garbage can be long; show its beginning only.
  constexpr qsizetype kShown = 40;
  const QString Shown = Found.size() > kShown ? Found.left(kShown) + "…" : Found;
  throw std::runtime_error(QStringLiteral("项目文件“%1”第 %2 行有误：应为%3，读到的是“%4”")
                               .arg(FLines.Source())
                               .arg(Index + 1)
                               .arg(Expected, Shown)
                               .toStdString());
}

void TLineReader::Spend(std::int64_t Items, int Index) const {
  FSpent += Items;
  if (FSpent > FMaxItems) {
    throw std::runtime_error(
        QStringLiteral("%1：项目文件“%2”读到第 %3 行已需 %4 项（灯管、顶点与图元），最多 %5 项")
            .arg(QString::fromUtf8(kTooLargeDocument), FLines.Source())
            .arg(Index + 1)
            .arg(FSpent)
            .arg(FMaxItems)
            .toStdString());
  }
}

namespace {

// The flow block, "Begin Flow" at Index, by key: keys it does not know are
// passed over, so a later key reads in this program too.
void LoadFlow(TTextFlow& Flow, const TLineReader& Lines, int& Index) {
  TTextFlow Read;
  for (;;) {
    ++Index;
    const QString Line = Lines.Line(Index, Quoted(kEndFlow));
    if (Line == kEndFlow) {
      break;
    }
    const std::optional<QString> Key = KeyOf(Line);
    if (Key == kFlowDirection) {
      const QString Value = ValueOf(Line);
      if (Value == kFlowVertical) {
        Read.Direction = TTextDirection::Vertical;
      } else if (Value == kFlowHorizontal) {
        Read.Direction = TTextDirection::Horizontal;
      } else {
        Lines.Fail(
            Index,
            QStringLiteral("“%1=%2”或“%1=%3”").arg(kFlowDirection, kFlowHorizontal, kFlowVertical),
            Line);
      }
    } else if (Key == kFlowLetterSpacing || Key == kFlowLineSpacing) {
      const double Value = RealValue(Lines, Index, Line, *Key);
      if (!(std::fabs(Value) <= kMaxCoordinate)) {
        Lines.Fail(Index, QStringLiteral("绝对值不超过 100000000 毫米的间距"), Line);
      }
      (Key == kFlowLetterSpacing ? Read.LetterSpacing : Read.LineSpacing) = Value;
    } else if (Key == kFlowProportional) {
      Read.Proportional = ValueOf(Line) == QLatin1String("1");
    }
  }
  Flow = Read;
}

// The design block, "Begin Design" at Index: the main outline's point block,
// then the holes' between their markers.
void LoadDesign(TStroke& Stroke, const TLineReader& Lines, int& Index) {
  TStrokeDesign Design;
  TPolygon Outline;
  LoadFromStrings(Outline, Lines, Index);
  Design.Main = std::move(Outline.FPoints);
  ++Index;
  const QString Holes = Lines.Line(Index, Quoted(kBeginDesignHoles));
  if (Holes != kBeginDesignHoles) {
    Lines.Fail(Index, Quoted(kBeginDesignHoles), Holes);
  }
  for (;;) {
    ++Index;
    const QString Line = Lines.Line(Index, Quoted(kEndDesignHoles));
    if (Line == kEndDesignHoles) {
      break;
    }
    if (Line != kBeginPolygonPts) {
      Lines.Fail(Index, Quoted(kBeginPolygonPts) + "或" + Quoted(kEndDesignHoles), Line);
    }
    LoadFromStrings(Outline, Lines, Index);
    Design.Holes.push_back(std::move(Outline.FPoints));
  }
  ++Index;
  const QString End = Lines.Line(Index, Quoted(kEndDesign));
  if (End != kEndDesign) {
    Lines.Fail(Index, Quoted(kEndDesign), End);
  }
  Stroke.FDesign = std::move(Design);
}

}  // namespace

void LoadFromStrings(TDocument& Words, TLayoutParameters& Hole, const TLineReader& Lines,
                     QString& Name, TTextFlow* Flow) {
  // The writer always starts with "Begin Words" and ends with "End Words":
  // a file without them is not a project, or was cut short.
  int Index = 0;
  QString Line = Lines.Line(Index, Quoted(kBeginWords));
  if (Line != kBeginWords) {
    Lines.Fail(Index, Quoted(kBeginWords) + "（不是项目文件）", Line);
  }
  while (Line != kEndWords) {
    if (Line == kBeginWord) {
      Lines.Spend(kCharacterOwnItems, Index);
      auto Word = std::make_unique<TCharacter>();
      TCharacter& Added = *Word;
      Words.Add(std::move(Word));
      LoadFromStrings(Added, Lines, Index);
    } else if (Line == kBeginHole) {
      LoadFromStrings(Hole, Lines, Index);
    } else if (Line == kBeginFlow) {
      TTextFlow Read;
      LoadFlow(Read, Lines, Index);
      if (Flow != nullptr) {
        *Flow = Read;
      }
    } else if (KeyOf(Line) == QStringLiteral("Name")) {
      Name = Line;
    }
    ++Index;
    Line = Lines.Line(Index, Quoted(kEndWords));
  }
}

void LoadFromStrings(TLayoutParameters& Hole, const TLineReader& Lines, int& Index) {
  // Positional: each expected key has its own line; a line with another
  // key is used up all the same and the field keeps its value.
  for (const THoleKey& Key : kHoleKeys) {
    ++Index;
    const QString Name = QLatin1String(Key.Key);
    const QString Line = Lines.Line(Index, QStringLiteral("参数行“%1=”").arg(Name));
    if (KeyOf(Line) != Name) {
      continue;
    }
    std::visit(
        TOverloaded{
            [&](double TLayoutParameters::*F) {
              const TParameterLimit* Limit = ParameterLimit(Key.Key);
              Hole.*F = Limit ? BoundedReal(Lines, Index, Line, Name, Limit->Most)
                              : RealValue(Lines, Index, Line, Name);
            },
            [&](std::int32_t TLayoutParameters::*F) {
              Hole.*F = static_cast<std::int32_t>(
                  IntegerValue(Lines, Index, Line, Name, kInt32Min, kInt32Max));
            },
            // Assigned directly, without SetEnableCoverLine: the edge
            // pen stays.
            [&](bool TLayoutParameters::*F) { Hole.*F = ValueOf(Line) == QLatin1String("1"); },
            [&](TFont TLayoutParameters::*F) {
              try {
                TFont Font = Hole.*F;
                StrToFont(ValueOf(Line), Font);
                if (HasLineBreak(Font.Name())) {
                  throw std::runtime_error(kLineBreakInFont);
                }
                Hole.*F = Font;
              } catch (const std::runtime_error& Error) {
                Lines.Fail(Index,
                           QStringLiteral("字体文本（%1）").arg(QString::fromUtf8(Error.what())),
                           Line);
              }
            },
            [&](std::uint8_t TLayoutParameters::*F) {
              Hole.*F = static_cast<std::uint8_t>(IntegerValue(Lines, Index, Line, Name, 0, 255));
            },
        },
        Key.Field);
  }
  // A pitch below the lamp diameter would lay lamps over each other: no
  // layout of such a project is possible. The diameter comes after the
  // pitches, so they are checked once all lines are read; the rows are
  // positional, FRealWidth and FRealHeight on the first two lines.
  const int WidthLine = Index - static_cast<int>(std::size(kHoleKeys)) + 1;
  const double Pitches[] = {Hole.FRealWidth, Hole.FRealHeight};
  for (int K = 0; K < 2; ++K) {
    if (Pitches[K] < Hole.FRealDiameter) {
      Lines.Fail(WidthLine + K,
                 QStringLiteral("不小于灯管直径（%1毫米）的灯管中心距")
                     .arg(FormatReal(Hole.FRealDiameter)),
                 Lines.Line(WidthLine + K, QString()));
    }
  }
}

void LoadFromStrings(TCharacter& Word, const TLineReader& Lines, int& Index) {
  auto Next = [&](const char* Key) -> std::optional<QString> {
    ++Index;
    const QString Line = Lines.Line(Index, QStringLiteral("字符行“%1=”").arg(QLatin1String(Key)));
    if (KeyOf(Line) != QLatin1String(Key)) {
      return std::nullopt;
    }
    return Line;
  };
  if (const auto Line = Next("FWordStr")) {
    Word.FText = ValueOf(*Line);
    if (HasLineBreak(Word.FText)) {
      Lines.Fail(Index, QStringLiteral("不含换行符的文字"), *Line);
    }
  }
  const std::pair<const char*, double*> Bounds[] = {
      {"FRealBound.Left", &Word.FRealBound.Left},
      {"FRealBound.Top", &Word.FRealBound.Top},
      {"FRealBound.Width", &Word.FRealBound.Width},
      {"FRealBound.Height", &Word.FRealBound.Height},
  };
  for (const auto& [Key, Field] : Bounds) {
    if (const auto Line = Next(Key)) {
      *Field = BoundedReal(Lines, Index, *Line, QLatin1String(Key), kMaxCoordinate);
      // The box as a whole, once its width and height are read.
      const bool Across = Field == &Word.FRealBound.Width && !BoxAcrossHolds(Word.FRealBound);
      const bool Down = Field == &Word.FRealBound.Height && !BoxDownHolds(Word.FRealBound);
      if (Across || Down) {
        Lines.Fail(Index,
                   QStringLiteral("字符框离原点不超过 %1 毫米（%2）")
                       .arg(QString::number(kMaxCoordinate, 'f', 0),
                            Across ? QStringLiteral("左边与宽度") : QStringLiteral("上边与高度")),
                   *Line);
      }
    }
  }
  LoadFromStrings(Word.FStrokes, Lines, Index);
}

void LoadFromStrings(TStrokes& Strokes, const TLineReader& Lines, int& Index) {
  ++Index;
  QString Line = Lines.Line(Index, Quoted(kEndBHS));
  while (Line != kEndBHS) {
    if (Line == kBeginBH) {
      Lines.Spend(kStrokeOwnItems + 1, Index);  // with its main outline's unit
      auto Stroke = std::make_unique<TStroke>();
      TStroke& Added = *Stroke;
      Strokes.Add(std::move(Stroke));
      LoadFromStrings(Added, Lines, Index);
    }
    ++Index;
    Line = Lines.Line(Index, Quoted(kEndBHS));
  }
}

void LoadFromStrings(TStroke& Stroke, const TLineReader& Lines, int& Index) {
  QString Line = Lines.Line(Index, Quoted(kEndBH));
  while (Line != kEndBH) {
    if (Line == kBeginBHM) {
      LoadFromStrings(Stroke.FMainOutline, Lines, Index);
    } else if (Line == kBeginBHSub) {
      LoadFromStrings(Stroke.FHoles, Lines, Index);
    } else if (Line == kBeginBHC) {
      LoadFromStrings(Stroke.FLamps, Lines, Index);
    } else if (Line == kBeginDesign) {
      LoadDesign(Stroke, Lines, Index);
    }
    ++Index;
    Line = Lines.Line(Index, Quoted(kEndBH));
  }
}

void LoadFromStrings(TPolygons& Polygons, const TLineReader& Lines, int& Index) {
  QString Line = Lines.Line(Index, Quoted(kEndPolygons));
  while (Line != kEndPolygons) {
    if (Line == kBeginPolygon) {
      Lines.Spend(1, Index);  // the hole's unit
      auto Polygon = std::make_unique<TPolygon>();
      Polygon->FIsOuter = false;
      LoadFromStrings(*Polygons.Add(std::move(Polygon)), Lines, Index);
    }
    ++Index;
    Line = Lines.Line(Index, Quoted(kEndPolygons));
  }
}

void LoadFromStrings(TPolygon& Polygon, const TLineReader& Lines, int& Index) {
  while (Lines.Line(Index, Quoted(kBeginPolygonPts)) != kBeginPolygonPts) {
    ++Index;
  }
  ++Index;
  const QString CountLine = Lines.Line(Index, Quoted("Count = ") + "行");
  // The vertices must fit in the lines that follow, which bounds what a
  // file can make us allocate.
  const int Following = Lines.Count() - Index - 1;
  const auto Count = ParseInteger(ValueOf(CountLine), 0, Following);
  if (!CountLine.contains(QLatin1Char('=')) || !Count) {
    Lines.Fail(Index,
               QStringLiteral("“Count = ”后的顶点数（0 到其后的行数 %1 之间）").arg(Following),
               CountLine);
  }
  Lines.Spend(*Count, Index);  // the vertices; the unit was counted with the outline
  Polygon.FPoints.clear();
  Polygon.FPoints.reserve(static_cast<std::size_t>(*Count));
  ++Index;
  const QString What = QStringLiteral("顶点坐标“x=y”");
  for (std::int64_t i = 0; i < *Count; ++i) {
    Polygon.FPoints.push_back(PointLine(Lines, Index, What));
    ++Index;
  }
}

void LoadFromStrings(TLamps& Lamps, const TLineReader& Lines, int& Index) {
  while (Lines.Line(Index, Quoted(kBeginCircle)) != kBeginCircle) {
    ++Index;
  }
  ++Index;
  // A sign has tens of thousands of lamp lines: each is read from its bytes,
  // and only a line that is no lamp is made into text, for its error.
  const QString ExpectedEnd = Quoted(kEndCircle);
  const QString What = LampExpected();
  for (;; ++Index) {
    const std::string_view Bytes = Lines.Bytes(Index, ExpectedEnd);
    if (Bytes == kEndCircleBytes) {
      break;
    }
    const std::optional<TFloatPoint> P = PointFromBytes(Bytes);
    if (!P) {
      // A line that is no text is refused as such before the lamp is
      // counted, as when every line was decoded.
      static_cast<void>(Lines.Line(Index, ExpectedEnd));
    }
    Lines.Spend(2, Index);  // the lamp and its unit
    TLamp& Lamp = *Lamps.Add(std::make_unique<TLamp>());
    const TFloatPoint Checked = CheckedPoint(Lines, Index, P, What);
    Lamp.FX = Checked.X;
    Lamp.FY = Checked.Y;
  }
}

void LoadFromStrings(TLamp& Lamp, const TLineReader& Lines, int& Index) {
  const TFloatPoint P = PointLine(Lines, Index, LampExpected());
  Lamp.FX = P.X;
  Lamp.FY = P.Y;
}

TProjectFile ParseProjectFile(const TTextLines& Text, const TLayoutParameters& Start) {
  TProjectFile File;
  File.Hole = Start;
  LoadFromStrings(File.Words, File.Hole, TLineReader(Text), File.NameLine, &File.Flow);
  return File;
}

TProjectFile ReadProjectFile(const QString& Path, const TLayoutParameters& Start) {
  return ParseProjectFile(ReadTextFile(Path), Start);
}

}  // namespace lumidot
