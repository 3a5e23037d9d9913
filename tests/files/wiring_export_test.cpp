// The lamp list and the xLights model, read back: the CSV by its rows, the
// model with an XML reader, its grid by both of its forms.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QXmlStreamReader>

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

// What an xLights model says, read back with an XML reader.
struct TModel {
  QString Name;
  int Columns = 0, Rows = 0;
  QString Depth, Width, Height;
  bool Compressed = false;
  std::map<std::pair<int, int>, int> Nodes;  // (row, column) → node
  std::vector<int> StringStarts;
  QString Units, PhysicalWidth, PhysicalHeight, PhysicalDepth;
};

TModel ReadModel(const QByteArray& Text) {
  TModel Model;
  QXmlStreamReader Xml(Text);
  bool SawModel = false, SawDimensions = false;
  while (!Xml.atEnd()) {
    if (Xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    const QXmlStreamAttributes A = Xml.attributes();
    if (Xml.name() == QStringLiteral("custommodel")) {
      SawModel = true;
      Model.Name = A.value("name").toString();
      Model.Columns = A.value("parm1").toInt();
      Model.Rows = A.value("parm2").toInt();
      Model.Depth = A.value("Depth").toString();
      Model.Width = A.value("CustomWidth").toString();
      Model.Height = A.value("CustomHeight").toString();
      Model.Compressed = A.hasAttribute("CustomModelCompressed");
      EXPECT_NE(Model.Compressed, A.hasAttribute("CustomModel"));
      if (Model.Compressed) {
        for (const QString& Entry : A.value("CustomModelCompressed").toString().split(';')) {
          const QStringList F = Entry.split(',');
          EXPECT_EQ(F.size(), 3);
          EXPECT_TRUE(
              Model.Nodes.emplace(std::pair(F[1].toInt(), F[2].toInt()), F[0].toInt()).second);
        }
      } else {
        const QStringList Rows = A.value("CustomModel").toString().split(';');
        EXPECT_EQ(Rows.size(), Model.Rows);
        for (int R = 0; R < Rows.size(); ++R) {
          const QStringList Cells = Rows[R].split(',');
          EXPECT_EQ(Cells.size(), Model.Columns);
          for (int C = 0; C < Cells.size(); ++C)
            if (!Cells[C].isEmpty())
              Model.Nodes[{R, C}] = Cells[C].toInt();
        }
      }
      const int Strings = A.value("CustomStrings").toInt();
      for (int K = 1; K <= Strings; ++K)
        Model.StringStarts.push_back(A.value(QStringLiteral("String%1").arg(K)).toInt());
      EXPECT_FALSE(A.hasAttribute(QStringLiteral("String%1").arg(Strings + 1)));
    } else if (Xml.name() == QStringLiteral("dimensions")) {
      SawDimensions = true;
      Model.Units = A.value("units").toString();
      Model.PhysicalWidth = A.value("width").toString();
      Model.PhysicalHeight = A.value("height").toString();
      Model.PhysicalDepth = A.value("depth").toString();
    }
  }
  EXPECT_FALSE(Xml.hasError()) << Xml.errorString().toStdString();
  EXPECT_TRUE(SawModel);
  EXPECT_TRUE(SawDimensions);
  return Model;
}

// The model's cells are exactly the lamps' cells, numbered 1 … n along the
// route, and the strings start where the chains do.
void ExpectModelOfRoute(const TModel& Model, const TRoute& Route, const TLattice& Lattice) {
  const TXModelGrid Grid = XModelGrid(Route, Lattice);
  EXPECT_EQ(Model.Columns, Grid.Columns);
  EXPECT_EQ(Model.Rows, Grid.Rows);
  EXPECT_EQ(Model.Width.toLongLong(), Grid.Columns);
  EXPECT_EQ(Model.Height.toLongLong(), Grid.Rows);
  EXPECT_EQ(Model.Depth, "1");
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
  EXPECT_DOUBLE_EQ(Model.PhysicalWidth.toDouble(), static_cast<double>(Grid.Columns) * Lattice.W);
  EXPECT_DOUBLE_EQ(Model.PhysicalHeight.toDouble(), static_cast<double>(Grid.Rows) * Lattice.H);
  EXPECT_EQ(Model.PhysicalDepth, "0");
}

TEST(XLightsModel, GridHoldsEveryLampByItsNodeNumber) {
  const TSign Sign = MakeSign();
  const QByteArray Text =
      XLightsModel(Sign.Route, kLattice, Sign.Texts, QStringLiteral("欢迎 <&\">"));
  EXPECT_TRUE(Text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  const TModel Model = ReadModel(Text);
  EXPECT_EQ(Model.Name, QStringLiteral("欢迎 <&\">"));
  EXPECT_FALSE(Model.Compressed);  // a dense grid is written whole
  ExpectModelOfRoute(Model, Sign.Route, kLattice);
  // Row 0 is the top: the top lamp's row is 0.
  double Top = Sign.Route.Lamps[0].Centre.Y;
  for (const TRouteLamp& Lamp : Sign.Route.Lamps)
    Top = std::min(Top, Lamp.Centre.Y);
  bool TopInRow0 = false;
  for (const auto& [Cell, Node] : Model.Nodes)
    if (Cell.first == 0)
      TopInRow0 = Sign.Route.Lamps[static_cast<std::size_t>(Node - 1)].Centre.Y == Top;
  EXPECT_TRUE(TopInRow0);
}

TEST(XLightsModel, SparseGridIsWrittenCompressed) {
  TWiringCharacter C;
  C.Box = {0, 0, 1000, 100000};
  C.Strokes = {{{19, 19}, {57, 19}, {99995, 950}}, {{50000, 500}}};
  const TRoute Route = RouteWiring({C}, kLattice, TWiringSettings(), {2, 2});
  const TModel Model =
      ReadModel(XLightsModel(Route, kLattice, {QStringLiteral("点")}, QStringLiteral("s")));
  EXPECT_TRUE(Model.Compressed);
  ExpectModelOfRoute(Model, Route, kLattice);
  EXPECT_EQ(Model.StringStarts, (std::vector<int>{1, 3}));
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
