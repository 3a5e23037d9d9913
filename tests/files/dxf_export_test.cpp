// The DXF export, read back by a DXF library of its own (ezdxf): its audit,
// the entities per layer and their coordinates, the route's polylines
// through the lamps in order.
#include "files/dxf_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "files_fixture.h"
#include "layout/document_wiring.h"
#include "shop_reader.h"

namespace lumidot {
namespace {

using testing::AddStroke;
using testing::AddWord;
using testing::DefaultHole;

// Prints what ezdxf finds: audit counts, entities by kind, layers.
constexpr const char* kReadDxf = R"(
import json, sys, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode  # \U+XXXX, as CAD programs read it
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
msp = doc.modelspace()
print(json.dumps({
  "version": doc.dxfversion,
  "errors": len(auditor.errors),
  "fixes": len(auditor.fixes),
  "polylines": [[p.dxf.layer, p.is_closed, [list(v.dxf.location)[:2] for v in p.vertices]]
                for p in msp.query("POLYLINE")],
  "circles": [[c.dxf.layer, c.dxf.center[0], c.dxf.center[1], c.dxf.radius]
              for c in msp.query("CIRCLE")],
  "texts": [[t.dxf.layer, decode_dxf_unicode(t.dxf.text), t.dxf.insert[0], t.dxf.insert[1],
             t.dxf.height] for t in msp.query("TEXT")],
  "text_styles": sorted(set(t.dxf.style for t in msp.query("TEXT"))),
  "styles": {s.dxf.name: [s.dxf.font, s.dxf.bigfont] for s in doc.styles},
  "lines": [l.dxf.layer for l in msp.query("LINE")],
  "others": len(msp.query("*")) - len(msp.query("POLYLINE CIRCLE TEXT LINE")),
  "layers": {l.dxf.name: [l.color, l.is_on(), l.is_frozen()] for l in doc.layers},
}))
)";

struct TDxfRead {
  QJsonObject Read;  // empty without ezdxf
  QString Audit;     // what "ezdxf audit" printed
};

TDxfRead ReadDxf(const QString& Path) {
  const QString Python = testing::PythonWithEzdxf();
  if (Python.isEmpty()) {
    return {};
  }
  TDxfRead Result;
  if (const auto Out = testing::RunTool(Python, {"-c", kReadDxf, Path})) {
    Result.Read = QJsonDocument::fromJson(*Out).object();
  }
  QByteArray Errors;
  const auto Audit = testing::RunTool(Python, {"-m", "ezdxf", "audit", Path}, &Errors);
  Result.Audit = QString::fromUtf8(Audit.value_or("audit failed: " + Errors));
  return Result;
}

// Two characters: a 200 × 200 stroke with a 100 × 100 hole and two lamps,
// and a 100 × 100 stroke with one lamp.
TDocument TwoCharacters() {
  TDocument Words;
  AddStroke(AddWord(Words, "您", 20), {{20, 100}, {220, 100}, {220, 300}, {20, 300}, {20, 100}},
            {{{70, 150}, {170, 150}, {170, 250}, {70, 250}, {70, 150}}}, {{30, 110}, {180, 260}});
  AddStroke(AddWord(Words, "한", 1020),
            {{1020, 100}, {1120, 100}, {1120, 200}, {1020, 200}, {1020, 100}}, {}, {{1050, 130}});
  return Words;
}

QJsonArray Pair(double X, double Y) {
  return {X, Y};
}

TEST(DxfExport, ReadBackWithLayersEntitiesAndYUp) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("sign.dxf");
  WriteDxf(TwoCharacters(), DefaultHole(), TPowerSettings(), TWiringSettings(), Path, false);
  const TDxfRead Dxf = ReadDxf(Path);
  LUMIDOT_REQUIRE_TOOL(!Dxf.Read.isEmpty(), "python3-ezdxf");

  EXPECT_TRUE(Dxf.Audit.contains("No errors found")) << Dxf.Audit.toStdString();
  const QJsonObject& Read = Dxf.Read;
  EXPECT_EQ(Read["version"].toString(), "AC1009");
  EXPECT_EQ(Read["errors"].toInt(), 0);
  EXPECT_EQ(Read["fixes"].toInt(), 0);

  // Polylines = outlines, closed, once around, y negated; then the route.
  const QJsonArray Polylines = Read["polylines"].toArray();
  ASSERT_EQ(Polylines.size(), 4);
  EXPECT_EQ(
      Polylines[0],
      (QJsonArray{"OUTLINE", true,
                  QJsonArray{Pair(20, -100), Pair(220, -100), Pair(220, -300), Pair(20, -300)}}));
  EXPECT_EQ(Polylines[1].toArray()[2].toArray()[0], Pair(70, -150));  // the hole
  EXPECT_EQ(
      Polylines[3],
      (QJsonArray{"WIRE", false, QJsonArray{Pair(43, -123), Pair(193, -273), Pair(1063, -143)}}));
  // Circles = lamps, around the squares' centres.
  const QJsonArray Circles = Read["circles"].toArray();
  ASSERT_EQ(Circles.size(), 3);
  EXPECT_EQ(Circles[0], (QJsonArray{"LAMP", 43, -123, 13}));
  EXPECT_EQ(Circles[2], (QJsonArray{"LAMP", 1063, -143, 13}));
  // One label per character above its outlines: number, character, supply.
  const QJsonArray Texts = Read["texts"].toArray();
  ASSERT_EQ(Texts.size(), 3);
  EXPECT_EQ(Texts[0], (QJsonArray{"LABEL", "1 您 电源1", 20, -80, 40}));
  EXPECT_EQ(Texts[1].toArray()[1], "2 한 电源1");  // outside the code page: \U+D55C
  EXPECT_EQ(Texts[2].toArray()[0], "WIRENO");
  EXPECT_EQ(Texts[2].toArray()[1], "第1路");
  // The lattice of two 1000 mm characters at pitch 38: 53 columns, 32 rows.
  EXPECT_EQ(Read["lines"].toArray().size(), 53 + 32);
  EXPECT_EQ(Read["lines"].toArray()[0], "GRID");
  EXPECT_EQ(Read["others"].toInt(), 0);

  // Every layer shown but the grid, which is off and frozen (not printed).
  const QJsonObject Layers = Read["layers"].toObject();
  EXPECT_EQ(Layers["LAMP"], (QJsonArray{1, true, false}));
  for (const char* Shown : {"OUTLINE", "LABEL", "WIRE", "WIRENO"})
    EXPECT_EQ((QJsonArray{Layers[Shown][1], Layers[Shown][2]}), (QJsonArray{true, false}))
        << Shown;
  EXPECT_EQ(Layers["GRID"], (QJsonArray{8, false, true}));
  // Every text in the one style, which names a font file with Chinese
  // glyphs; its name is the font LibreCAD draws it with.
  EXPECT_EQ(Read["text_styles"], (QJsonArray{QString::fromLatin1(kDxfTextStyle)}));
  EXPECT_EQ(Read["styles"].toObject()[kDxfTextStyle], (QJsonArray{"simhei.ttf", ""}));
}

// Two characters of 12 and 3 lamps in a row, 13 lamps a port: two chains.
// Each WIRE polyline runs through its chain's lamp centres in route order,
// together through every lamp once; WIRENO names the chains at their first
// lamps and numbers every tenth lamp of a chain.
TEST(DxfExport, WireLayerRunsThroughEveryLampInRouteOrder) {
  TDocument Words;
  std::vector<std::pair<double, double>> Row;
  for (int I = 0; I < 12; ++I)
    Row.push_back({25.0 + 38 * I, 120});
  TStroke& Long = AddStroke(AddWord(Words, "一", 20),
                            {{20, 100}, {520, 100}, {520, 200}, {20, 200}, {20, 100}}, {}, {});
  for (const auto& [X, Y] : Row)
    Long.AddLamp({X, Y});
  AddStroke(AddWord(Words, "二", 1020),
            {{1020, 100}, {1200, 100}, {1200, 200}, {1020, 200}, {1020, 100}}, {},
            {{1025, 120}, {1063, 120}, {1101, 120}});
  TWiringSettings Wiring;
  Wiring.PortLamps = 13;
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("wired.dxf");
  WriteDxf(Words, DefaultHole(), TPowerSettings(), Wiring, Path, false);
  const TDxfRead Dxf = ReadDxf(Path);
  LUMIDOT_REQUIRE_TOOL(!Dxf.Read.isEmpty(), "python3-ezdxf");
  EXPECT_TRUE(Dxf.Audit.contains("No errors found")) << Dxf.Audit.toStdString();

  const TRoute Route = RouteDocument(Words, DefaultHole(), Wiring,
                                     ComputeLampStats(Words, TPowerSettings()).Supplies);
  ASSERT_EQ(Route.Chains.size(), 2u);
  QJsonArray Wires;
  for (const QJsonValue& Polyline : Dxf.Read["polylines"].toArray())
    if (Polyline.toArray()[0] == "WIRE")
      Wires.append(Polyline);
  ASSERT_EQ(Wires.size(), 2);
  for (qsizetype K = 0; K < Wires.size(); ++K) {
    const TChain& Chain = Route.Chains[static_cast<std::size_t>(K)];
    EXPECT_EQ(Wires[K].toArray()[1], false);  // open
    const QJsonArray Vertices = Wires[K].toArray()[2].toArray();
    ASSERT_EQ(Vertices.size(), Chain.Count);
    for (int I = 0; I < Chain.Count; ++I) {
      const TFloatPoint& C = Route.Lamps[static_cast<std::size_t>(Chain.First + I)].Centre;
      EXPECT_EQ(Vertices[I], Pair(C.X, -C.Y));
    }
  }
  // Every lamp centre once over both polylines.
  std::multiset<std::pair<double, double>> Passed, Lamps;
  for (const QJsonValue& Wire : Wires)
    for (const QJsonValue& V : Wire.toArray()[2].toArray())
      Passed.insert({V.toArray()[0].toDouble(), -V.toArray()[1].toDouble()});
  for (const auto& [X, Y] : Row)
    Lamps.insert({X + 13, Y + 13});
  for (const double X : {1025.0, 1063.0, 1101.0})
    Lamps.insert({X + 13, 133});
  EXPECT_EQ(Passed, Lamps);

  QStringList Numbers;
  for (const QJsonValue& Text : Dxf.Read["texts"].toArray())
    if (Text.toArray()[0] == "WIRENO")
      Numbers << Text.toArray()[1].toString();
  EXPECT_EQ(Numbers, (QStringList{"第1路", "第2路", "10"}));
}

TEST(DxfExport, MirrorReflectsAboutTheDrawingsMiddle) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("back.dxf");
  WriteDxf(TwoCharacters(), DefaultHole(), TPowerSettings(), TWiringSettings(), Path, true);
  const TDxfRead Dxf = ReadDxf(Path);
  LUMIDOT_REQUIRE_TOOL(!Dxf.Read.isEmpty(), "python3-ezdxf");
  EXPECT_TRUE(Dxf.Audit.contains("No errors found")) << Dxf.Audit.toStdString();
  // x runs from 20 to 1120, so x becomes 1140 − x.
  const QJsonArray Circles = Dxf.Read["circles"].toArray();
  ASSERT_EQ(Circles.size(), 3);
  EXPECT_EQ(Circles[0], (QJsonArray{"LAMP", 1097, -123, 13}));
  EXPECT_EQ(Circles[2], (QJsonArray{"LAMP", 77, -143, 13}));
  EXPECT_EQ(Dxf.Read["polylines"].toArray()[0].toArray()[2].toArray()[0], Pair(1120, -100));
  // The label keeps reading left to right, at the mirrored character's left.
  EXPECT_EQ(Dxf.Read["texts"].toArray()[0], (QJsonArray{"LABEL", "1 您 电源1", 920, -80, 40}));
}

TEST(DxfExport, EmptyDocumentIsAValidDrawing) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("empty.dxf");
  WriteDxf(TDocument(), DefaultHole(), TPowerSettings(), TWiringSettings(), Path, false);
  const TDxfRead Dxf = ReadDxf(Path);
  LUMIDOT_REQUIRE_TOOL(!Dxf.Read.isEmpty(), "python3-ezdxf");
  EXPECT_TRUE(Dxf.Audit.contains("No errors found")) << Dxf.Audit.toStdString();
  EXPECT_TRUE(Dxf.Read["polylines"].toArray().isEmpty());
  EXPECT_TRUE(Dxf.Read["circles"].toArray().isEmpty());
}

// The drawing as LibreCAD prints it (its dxf2pdf, fitted to the page),
// rendered to a picture; a null picture when a tool fails.
QImage PrintedByLibreCad(const QString& LibreCad, const QByteArray& Dxf, const QString& Dir,
                         const QString& Name) {
  const QString Path = Dir + "/" + Name;
  QFile File(Path + ".dxf");
  if (!File.open(QIODevice::WriteOnly) || File.write(Dxf) != Dxf.size()) {
    return {};
  }
  File.close();
  if (!testing::RunTool(LibreCad, {"dxf2pdf", "-a", "-o", Path + ".pdf", Path + ".dxf"}) ||
      !testing::RunTool("pdftoppm", {"-r", "30", "-png", Path + ".pdf", Path})) {
    return {};
  }
  return QImage(Path + "-1.png");
}

int DarkPixels(const QImage& Picture) {
  int Dark = 0;
  for (int Y = 0; Y < Picture.height(); ++Y)
    for (int X = 0; X < Picture.width(); ++X)
      Dark += qGray(Picture.pixel(X, Y)) < 128 ? 1 : 0;
  return Dark;
}

// Only where LibreCAD is installed: it leaves the grid out (frozen, it is
// neither printed nor fitted to the page) and draws the labels' Chinese
// characters with the font the style names.
TEST(DxfExport, LibreCadPrintsTheLabelsAndNoGrid) {
  const QString LibreCad = QStandardPaths::findExecutable("librecad");
  if (LibreCad.isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
    GTEST_SKIP() << "LibreCAD or pdftoppm is not installed: the drawing is not printed";
  }
  QTemporaryDir Dir;
  TDocument Words;
  AddStroke(AddWord(Words, "光", 20), {{20, 100}, {220, 100}, {220, 300}, {20, 300}, {20, 100}}, {},
            {{30, 110}, {180, 260}});
  const QByteArray Dxf = DxfText(Words, DefaultHole(), TPowerSettings(), TWiringSettings(), false);
  TLayoutParameters NoLattice = DefaultHole();
  NoLattice.FWordWidth = 0;
  NoLattice.FWordHeight = 0;
  const QByteArray WithoutGrid =
      DxfText(Words, NoLattice, TPowerSettings(), TWiringSettings(), false);
  ASSERT_NE(Dxf, WithoutGrid);
  QByteArray GridShown = Dxf;
  GridShown.replace("GRID\r\n 70\r\n1\r\n 62\r\n-8\r\n", "GRID\r\n 70\r\n0\r\n 62\r\n8\r\n");
  ASSERT_NE(GridShown, Dxf);
  QByteArray LatinFont = WithoutGrid;
  LatinFont.replace(QByteArray("\r\n") + kDxfTextStyle + "\r\n", "\r\nstandard\r\n");
  ASSERT_NE(LatinFont, WithoutGrid);

  const QImage Printed = PrintedByLibreCad(LibreCad, Dxf, Dir.path(), "sign");
  ASSERT_FALSE(Printed.isNull());
  EXPECT_EQ(Printed, PrintedByLibreCad(LibreCad, WithoutGrid, Dir.path(), "nogrid"));
  EXPECT_NE(Printed, PrintedByLibreCad(LibreCad, GridShown, Dir.path(), "grid"));
  // "光" and "源" drawn as glyphs take far more ink than the fallback
  // font's diamonds.
  EXPECT_GT(DarkPixels(Printed),
            DarkPixels(PrintedByLibreCad(LibreCad, LatinFont, Dir.path(), "latin")) + 20);
}

TEST(DxfExport, UnwritablePathIsNamed) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("missing/sign.dxf");
  try {
    WriteDxf(TwoCharacters(), DefaultHole(), TPowerSettings(), TWiringSettings(), Path, false);
    ADD_FAILURE() << "written";
  } catch (const std::runtime_error& Error) {
    EXPECT_TRUE(QString::fromUtf8(Error.what()).contains(Path)) << Error.what();
  }
}

}  // namespace
}  // namespace lumidot
