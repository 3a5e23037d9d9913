// The lamp list and the xLights model, read back: the CSV by its rows, the
// model with an XML reader, its grid by both of its forms.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QXmlStreamReader>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "files/lamp_list.h"
#include "files/xlights_model.h"
#include "layout/lattice_shapes.h"
#include "layout/wiring.h"
#include "outline/glyph_outlines.h"

namespace lumidot {
namespace {

const TLattice kLattice{38, 38, 26, 12, 12};

// Three characters: a ring, the glyph 欢 and an L, with small ports so
// the route has many chains.
struct TSign {
  std::vector<TWiringCharacter> Characters;
  QStringList Texts{QStringLiteral("口"), QStringLiteral("欢"), QStringLiteral("L")};
  TRoute Route;
};

TSign MakeSign() {
  InstallFontSubstitutions();
  TSign Sign;
  Sign.Characters.push_back(
      testing::PaintedCharacter(testing::CharacterBox(0, 1000), kLattice, [](QPainter& P) {
        QPainterPath Path;
        Path.setFillRule(Qt::OddEvenFill);
        Path.addEllipse(QPointF(500, 500), 450, 450);
        Path.addEllipse(QPointF(500, 500), 300, 300);
        P.drawPath(Path);
      }));
  Sign.Characters.push_back(testing::GlyphCharacter(QStringLiteral("欢"), QStringLiteral("黑体"),
                                                    testing::CharacterBox(1, 1000), kLattice));
  Sign.Characters.push_back(
      testing::PaintedCharacter(testing::CharacterBox(2, 1000), kLattice, [](QPainter& P) {
        P.drawRect(QRectF(100, 100, 200, 800));
        P.drawRect(QRectF(300, 700, 600, 200));
      }));
  TWiringSettings Settings;
  Settings.PortLamps = 97;
  Sign.Route = RouteWiring(Sign.Characters, kLattice, Settings, {300, 250});
  return Sign;
}

// Splits one CSV line by RFC 4180.
std::vector<QString> CsvFields(const QString& Line) {
  std::vector<QString> Fields(1);
  bool Quoted = false;
  for (int I = 0; I < Line.size(); ++I) {
    const QChar C = Line[I];
    if (Quoted) {
      if (C == '"' && I + 1 < Line.size() && Line[I + 1] == '"') {
        Fields.back() += '"';
        ++I;
      } else if (C == '"') {
        Quoted = false;
      } else {
        Fields.back() += C;
      }
    } else if (C == '"') {
      Quoted = true;
    } else if (C == ',') {
      Fields.emplace_back();
    } else {
      Fields.back() += C;
    }
  }
  return Fields;
}

TEST(LampList, RowsReadBackAsTheRoute) {
  const TSign Sign = MakeSign();
  ASSERT_GT(Sign.Route.Chains.size(), 5u);
  const QByteArray Csv = LampListCsv(Sign.Route, Sign.Texts);
  ASSERT_TRUE(Csv.endsWith("\r\n"));
  QStringList Lines = QString::fromUtf8(Csv).split(QStringLiteral("\r\n"));
  Lines.removeLast();
  ASSERT_EQ(Lines.size(), static_cast<qsizetype>(Sign.Route.Lamps.size()) + 1);
  EXPECT_EQ(Lines[0], "chain,index,x_mm,y_mm,character,stroke");
  for (std::size_t I = 0; I < Sign.Route.Lamps.size(); ++I) {
    const TRouteLamp& Lamp = Sign.Route.Lamps[I];
    const std::vector<QString> F = CsvFields(Lines[static_cast<qsizetype>(I) + 1]);
    ASSERT_EQ(F.size(), 6u);
    EXPECT_EQ(F[0].toInt(), Lamp.Chain + 1);
    EXPECT_EQ(F[1].toInt(), Lamp.Index + 1);
    EXPECT_EQ(F[2].toDouble(), Lamp.Centre.X);
    EXPECT_EQ(F[3].toDouble(), Lamp.Centre.Y);
    EXPECT_EQ(F[4], Sign.Texts[Lamp.Character]);
    EXPECT_EQ(F[5].toInt(), Lamp.Stroke + 1);
  }
}

TEST(LampList, CharactersWithCommasOrQuotesAreQuoted) {
  TWiringCharacter C;
  C.Box = {0, 0, 10, 10};
  C.Strokes = {{{5, 5}}};
  const TRoute Route = RouteWiring({C, C, C}, {10, 10}, TWiringSettings(), {});
  const QByteArray Csv =
      LampListCsv(Route, {QStringLiteral(","), QStringLiteral("\""), QStringLiteral("欢")});
  EXPECT_EQ(Csv, QByteArray("chain,index,x_mm,y_mm,character,stroke\r\n1,1,5,5,\",\",1\r\n"
                            "1,2,5,5,\"\"\"\",1\r\n1,3,5,5,") +
                     QStringLiteral("欢").toUtf8() + ",1\r\n");
}

// An xLights model read back as xLights reads a custom model:
// - the grid's size from CustomWidth and CustomHeight, else parm1 and parm2;
//   Depth 1 or none;
// - the nodes from CustomModelCompressed when it is not empty ("node,row,
//   col" entries split at ";"), else from CustomModel (rows split at ";",
//   cells at ","; an empty cell holds no node);
// - CustomStrings strings, each starting at NodeStartK, else at StringK;
// - the <dimensions> width spanning columns − 1 node spacings (one for a
//   single column), the height likewise.
// Versions before 2024.13 read CustomModel and StringK only: Legacy.
struct TModel {
  QString Name;
  int Columns = 0, Rows = 0;
  std::map<std::pair<int, int>, int> Nodes;  // (row, column) → node
  std::vector<int> StringStarts;
  bool HasFull = false, HasCompressed = false;
  double PitchX = 0, PitchY = 0;  // mm between neighbouring nodes
  QString Units;
  // What an older version reads: the full grid only.
  std::map<std::pair<int, int>, int> LegacyNodes;
  std::vector<int> LegacyStringStarts;
};

std::map<std::pair<int, int>, int> ParseFullGrid(const QString& Data, int* Columns, int* Rows) {
  std::map<std::pair<int, int>, int> Nodes;
  const QStringList RowTexts = Data.split(';');
  *Rows = static_cast<int>(RowTexts.size());
  *Columns = 1;
  for (int R = 0; R < RowTexts.size(); ++R) {
    const QStringList Cells = RowTexts[R].split(',');
    *Columns = std::max(*Columns, static_cast<int>(Cells.size()));
    for (int C = 0; C < Cells.size(); ++C) {
      const QString Cell = Cells[C].trimmed();
      if (!Cell.isEmpty() && Cell.toInt() > 0) {
        EXPECT_TRUE(Nodes.emplace(std::pair(R, C), Cell.toInt()).second);
      }
    }
  }
  return Nodes;
}

TModel ReadModel(const QByteArray& Text) {
  TModel Model;
  QXmlStreamReader Xml(Text);
  bool SawModel = false, SawDimensions = false;
  double Width = 0, Height = 0;
  while (!Xml.atEnd()) {
    if (Xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    const QXmlStreamAttributes A = Xml.attributes();
    const auto Int = [&A](const char* Key, const char* Fallback, int Default) {
      if (A.hasAttribute(Key))
        return A.value(Key).toInt();
      return A.hasAttribute(Fallback) ? A.value(Fallback).toInt() : Default;
    };
    if (Xml.name() == QStringLiteral("custommodel")) {
      SawModel = true;
      Model.Name = A.value("name").toString();
      Model.Columns = Int("CustomWidth", "parm1", 1);
      Model.Rows = Int("CustomHeight", "parm2", 1);
      EXPECT_EQ(A.value("parm1").toInt(), Model.Columns);
      EXPECT_EQ(A.value("parm2").toInt(), Model.Rows);
      EXPECT_EQ(Int("Depth", "Depth", 1), 1);
      const QString Full = A.value("CustomModel").toString();
      const QString Compressed = A.value("CustomModelCompressed").toString();
      Model.HasFull = !Full.isEmpty();
      Model.HasCompressed = !Compressed.isEmpty();
      if (Model.HasFull) {
        int Columns = 0, Rows = 0;
        Model.LegacyNodes = ParseFullGrid(Full, &Columns, &Rows);
        EXPECT_EQ(Columns, Model.Columns);
        EXPECT_EQ(Rows, Model.Rows);
      }
      if (Model.HasCompressed) {
        int MaxRow = 0, MaxColumn = 0;
        for (const QString& Entry : Compressed.split(';')) {
          const QStringList F = Entry.split(',');
          EXPECT_EQ(F.size(), 3);
          const int Row = F.value(1).toInt(), Column = F.value(2).toInt();
          MaxRow = std::max(MaxRow, Row);
          MaxColumn = std::max(MaxColumn, Column);
          EXPECT_TRUE(Model.Nodes.emplace(std::pair(Row, Column), F[0].toInt()).second);
        }
        // The grid the compressed form spans is the one the size names.
        EXPECT_EQ(MaxRow + 1, Model.Rows);
        EXPECT_EQ(MaxColumn + 1, Model.Columns);
      } else {
        Model.Nodes = Model.LegacyNodes;
      }
      const int Strings = Int("CustomStrings", "CustomStrings", 1);
      for (int K = 1; K <= Strings; ++K) {
        const QString Legacy = A.value(QStringLiteral("String%1").arg(K)).toString();
        const QString Start = A.value(QStringLiteral("NodeStart%1").arg(K)).toString();
        Model.StringStarts.push_back((Start.isEmpty() ? Legacy : Start).toInt());
        Model.LegacyStringStarts.push_back(Legacy.toInt());
      }
      EXPECT_FALSE(A.hasAttribute(QStringLiteral("NodeStart%1").arg(Strings + 1)));
    } else if (Xml.name() == QStringLiteral("dimensions")) {
      SawDimensions = true;
      Model.Units = A.value("units").toString();
      Width = A.value("width").toDouble();
      Height = A.value("height").toDouble();
      EXPECT_EQ(A.value("depth").toString(), "0");
    }
  }
  EXPECT_FALSE(Xml.hasError()) << Xml.errorString().toStdString();
  EXPECT_TRUE(SawModel);
  EXPECT_TRUE(SawDimensions);
  Model.PitchX = Model.Columns > 1 ? Width / (Model.Columns - 1) : Width;
  Model.PitchY = Model.Rows > 1 ? Height / (Model.Rows - 1) : Height;
  return Model;
}

// The model's cells are exactly the lamps' cells, numbered 1 … n along the
// route, the strings start where the chains do, and the lamps' pitch is
// the lattice's.
void ExpectModelOfRoute(const TModel& Model, const TRoute& Route, const TLattice& Lattice) {
  const TXModelGrid Grid = XModelGrid(Route, Lattice);
  EXPECT_EQ(Model.Columns, Grid.Columns);
  EXPECT_EQ(Model.Rows, Grid.Rows);
  ASSERT_EQ(Model.Nodes.size(), Route.Lamps.size());
  std::set<int> Numbers;
  for (const auto& [Cell, Node] : Model.Nodes) {
    Numbers.insert(Node);
    ASSERT_GE(Node, 1);
    ASSERT_LE(Node, static_cast<int>(Route.Lamps.size()));
    const TRouteLamp& Lamp = Route.Lamps[static_cast<std::size_t>(Node - 1)];
    EXPECT_EQ(Cell.first, Lattice.RowOf(Lamp.Centre.Y) - Grid.FirstRow);
    EXPECT_EQ(Cell.second, Lattice.ColumnOf(Lamp.Centre.X) - Grid.FirstColumn);
  }
  EXPECT_EQ(Numbers.size(), Route.Lamps.size());  // 1 … n, none twice
  ASSERT_EQ(Model.StringStarts.size(), Route.Chains.size());
  for (std::size_t K = 0; K < Route.Chains.size(); ++K)
    EXPECT_EQ(Model.StringStarts[K], Route.Chains[K].First + 1);
  EXPECT_EQ(Model.Units, "mm");
  EXPECT_DOUBLE_EQ(Model.PitchX, Lattice.W);
  EXPECT_DOUBLE_EQ(Model.PitchY, Lattice.H);
}

// Lamps at the centres of the given lattice cells (column, row), one
// stroke.
TWiringCharacter LampsAt(std::initializer_list<std::pair<int, int>> Cells) {
  TWiringCharacter C;
  C.Box = {0, 0, 1000, 1000};
  C.Strokes.emplace_back();
  for (const auto& [Column, Row] : Cells)
    C.Strokes.back().push_back({(Column + 0.5) * kLattice.W, (Row + 0.5) * kLattice.H});
  return C;
}

// Characters stacked top to bottom, each a thin bar across its box: a
// tall, sparse grid.
std::vector<TWiringCharacter> VerticalSign() {
  std::vector<TWiringCharacter> Characters;
  for (int I = 0; I < 3; ++I)
    Characters.push_back(
        testing::PaintedCharacter({20, I * 1000.0, (I + 1) * 1000.0, 1020}, kLattice,
                                  [](QPainter& P) { P.drawRect(QRectF(100, 480, 800, 40)); }));
  return Characters;
}

TEST(XLightsModel, ReadsBackAsXLightsReadsIt) {
  struct TCase {
    const char* Name;
    std::vector<TWiringCharacter> Characters;
    int PortLamps;
    bool Compressed;  // the compressed form written too
  };
  TCase Cases[] = {
      {"one lamp", {LampsAt({{3, 2}})}, 100, false},
      {"one row", {LampsAt({{1, 4}, {2, 4}, {3, 4}, {4, 4}})}, 3, false},
      {"one column", {LampsAt({{7, 1}, {7, 2}, {7, 3}})}, 100, false},
      {"vertical sign", VerticalSign(), 15, true},
      {"artwork and glyph", MakeSign().Characters, 97, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TWiringSettings Settings;
    Settings.PortLamps = Case.PortLamps;
    const TRoute Route = RouteWiring(Case.Characters, kLattice, Settings, {});
    QString Note = QStringLiteral("unset");
    const TModel Model = ReadModel(XLightsModel(
        Route, kLattice, QStringList(static_cast<qsizetype>(Case.Characters.size()), "字"),
        QStringLiteral("欢迎 <&\">"), &Note));
    EXPECT_TRUE(Note.isEmpty());
    EXPECT_EQ(Model.Name, QStringLiteral("欢迎 <&\">"));
    ExpectModelOfRoute(Model, Route, kLattice);
    // Every version reads the whole grid; the compressed form comes along
    // only where it is shorter.
    EXPECT_TRUE(Model.HasFull);
    EXPECT_EQ(Model.HasCompressed, Case.Compressed);
    EXPECT_EQ(Model.LegacyNodes, Model.Nodes);
    EXPECT_EQ(Model.LegacyStringStarts, Model.StringStarts);
  }
}

TEST(XLightsModel, OneCharacterReadsAtTheLatticePitch) {
  // 23 × 3 cells: xLights reads 38 × 38 mm between lamps, not 39.7 × 57.
  const TRoute Route =
      RouteWiring({LampsAt({{0, 0}, {22, 0}, {11, 1}, {0, 2}})}, kLattice, TWiringSettings(), {});
  const QByteArray Text =
      XLightsModel(Route, kLattice, {QStringLiteral("欢")}, QStringLiteral("s"));
  EXPECT_TRUE(Text.contains("width=\"836\" height=\"76\"")) << Text.toStdString();
  const TModel Model = ReadModel(Text);
  EXPECT_EQ(Model.Columns, 23);
  EXPECT_EQ(Model.Rows, 3);
  EXPECT_DOUBLE_EQ(Model.PitchX, 38);
  EXPECT_DOUBLE_EQ(Model.PitchY, 38);
}

TEST(XLightsModel, GridPastTheCellLimitIsCompressedOnlyWithANote) {
  // 2,000 × 600 cells with three lamps.
  const TRoute Route =
      RouteWiring({LampsAt({{0, 0}, {1, 0}, {1999, 599}})}, kLattice, TWiringSettings(), {});
  QString Note;
  const QByteArray Text =
      XLightsModel(Route, kLattice, {QStringLiteral("点")}, QStringLiteral("s"), &Note);
  EXPECT_LT(Text.size(), 2000);
  const TModel Model = ReadModel(Text);
  EXPECT_FALSE(Model.HasFull);
  EXPECT_TRUE(Model.HasCompressed);
  ExpectModelOfRoute(Model, Route, kLattice);
  EXPECT_TRUE(Model.LegacyNodes.empty());
  EXPECT_TRUE(Note.contains(QStringLiteral("2024.13"))) << Note.toStdString();
}

TEST(XLightsModel, TwoLampsInOneCellAreRefusedByName) {
  TWiringCharacter C;
  C.Box = {0, 0, 100, 100};
  C.Strokes = {{{19, 19}, {57, 19}}, {{60, 25}}};
  const TRoute Route = RouteWiring({C}, kLattice, TWiringSettings(), {});
  try {
    XLightsModel(Route, kLattice, {QStringLiteral("欢")}, QStringLiteral("s"));
    FAIL() << "no refusal";
  } catch (const std::runtime_error& Error) {
    const QString Message = QString::fromUtf8(Error.what());
    EXPECT_TRUE(Message.contains(QStringLiteral("第1个字“欢”第1画第2个灯管（x=57，y=19 毫米）")))
        << Error.what();
    EXPECT_TRUE(Message.contains(QStringLiteral("第1个字“欢”第2画第1个灯管（x=60，y=25 毫米）")))
        << Error.what();
  }
}

TEST(XLightsModel, NothingToExportWithoutLamps) {
  EXPECT_THROW(XLightsModel(TRoute(), kLattice, {}, QStringLiteral("s")), std::runtime_error);
}

}  // namespace
}  // namespace lumidot
