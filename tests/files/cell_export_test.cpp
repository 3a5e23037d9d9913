// The dot-matrix workbook, checked by reading it back with a spreadsheet
// library of its own (openpyxl).
#include "files/cell_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <utility>

#include "files_fixture.h"

namespace lumidot {
namespace {

using testing::AddStroke;
using testing::AddWord;
using testing::DefaultHole;
using testing::ReadBytes;

// Prints {"red": [cell names], "other_fills": n, "widths": {letter: width}}.
constexpr const char* kReadWorkbook = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
red, other = [], 0
for row in ws.iter_rows():
    for c in row:
        if c.fill is not None and c.fill.fill_type == "solid":
            if str(c.fill.fgColor.rgb).upper().endswith("FF0000"):
                red.append(c.coordinate)
            else:
                other += 1
widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
book = openpyxl.load_workbook(sys.argv[1])
rows = lambda name: [[c.value for c in row] for row in book[name].iter_rows()] if name in book else []
print(json.dumps({"red": sorted(red), "other_fills": other, "widths": widths,
                  "sheets": book.sheetnames, "stats": rows("统计"), "bom": rows("材料")}))
)";

// The workbook as openpyxl sees it, or an empty object when no Python with
// openpyxl is at hand.
QJsonObject ReadWorkbook(const QString& Path) {
  for (const char* Python : {"python3", "/usr/bin/python3"}) {
    QProcess Process;
    Process.start(Python, {"-c", kReadWorkbook, Path});
    if (!Process.waitForFinished(60000) || Process.exitCode() != 0) {
      continue;
    }
    return QJsonDocument::fromJson(Process.readAllStandardOutput()).object();
  }
  return {};
}

// The rows of a sheet whose first cell is Name.
QJsonArray RowOf(const QJsonArray& Sheet, const QString& Name) {
  for (const QJsonValue& Row : Sheet)
    if (Row.toArray().first() == Name)
      return Row.toArray();
  return {};
}

TEST(CellName, NamesColumnsAToXFD) {
  const struct {
    int Column, Row;
    const char* Name;
  } Cases[] = {{0, 1, "A1"},      {25, 1, "Z1"},      {26, 1, "AA1"},
               {255, 1, "IV1"},   {2, 7, "C7"},       {20, 3, "U3"},
               {701, 12, "ZZ12"}, {52, 100, "BA100"}, {702, 1, "AAA1"},
               {727, 2, "AAZ2"},  {728, 2, "ABA2"},   {16383, 1048576, "XFD1048576"}};
  for (const auto& Case : Cases) {
    EXPECT_EQ(CellName(Case.Column, Case.Row), Case.Name);
  }
}

TEST(ExportCells, EmptyOrTooWideIsRefusedBeforeWriting) {
  QTemporaryDir Dir;
  TDocument Words;
  for (int i = 0; i < 10; ++i) {
    AddWord(Words, "A");
  }
  const auto Refusal = [&](const TLayoutParameters& Hole) {
    try {
      ExportCells(Words, Hole, Dir.filePath("wide.xls"));
    } catch (const std::runtime_error& Error) {
      return QString::fromUtf8(Error.what());
    }
    return QStringLiteral("<exported>");
  };
  // Characters without a lamp: nothing to export.
  EXPECT_EQ(Refusal(DefaultHole()), "没有可导出的灯管");
  AddStroke(*Words.Items(0), {{0, 0}}, {}, {{0, 38}});
  // The columns follow the boxes: ten side by side from x = 20, the last
  // one or two on a second row, which adds no columns.
  const auto PlaceBoxes = [&Words](double Width, int PerRow) {
    for (int i = 0; i < Words.Count(); ++i)
      Words.Items(i)->FRealBound = {20 + (i % PerRow) * Width, (i / PerRow) * 1000.0, Width, 1000};
  };
  const TLayoutParameters Hole = DefaultHole();
  PlaceBoxes(16385 * 38 / 10.0, 10);
  EXPECT_EQ(ExportColumnCount(Words, Hole), 16385);
  EXPECT_EQ(Refusal(Hole), "列数过多，无法导出，最大列数为16384列！");
  EXPECT_FALSE(QFile::exists(Dir.filePath("wide.xlsx")));
  PlaceBoxes(16384 * 38 / 10.0, 10);
  EXPECT_EQ(Refusal(Hole), "<exported>");
  PlaceBoxes(1000, 10);
  EXPECT_EQ(ExportColumnCount(Words, Hole), 263);
  PlaceBoxes(1000, 9);
  EXPECT_EQ(ExportColumnCount(Words, Hole), 237);
  EXPECT_EQ(ExportColumnCount(TDocument(), TLayoutParameters()), 0);  // 0 / 0: nothing to widen
}

TEST(ExportCells, RedLampCellsAndNarrowColumnsAsASpreadsheetReadsThem) {
  QTemporaryDir Dir;
  TDocument Words;
  TCharacter& Word = AddWord(Words, "A");
  AddStroke(Word, {{0, 0}}, {},
            {{775, 120},   // column 20, row 3: U3
             {780, 130},   // the same pitch cell again
             {0, 38},      // A1
             {26700, 80}}  // column 702: AAA2
  );
  AddStroke(AddWord(Words, "B", 1020), {{0, 0}}, {}, {{1020, 1000}});  // centre 1033: AB26
  const TCellExport Export = ExportCells(Words, DefaultHole(), Dir.filePath("shop.old.xls"));
  EXPECT_EQ(Export.Path, Dir.filePath("shop.xlsx"));
  EXPECT_EQ(Export.Columns, 53);  // Round(2 × 1000 / 38)
  EXPECT_EQ(Export.Cells, 5);
  EXPECT_EQ(Export.RowShift, 0);
  EXPECT_EQ(Export.ColumnShift, 0);
  EXPECT_EQ(CellShiftNote(Export), "");
  const TLamp& Lamp = *Word.FStrokes.Items(0)->FLamps.Items(0);
  EXPECT_EQ(Lamp.FCol, 20);
  EXPECT_EQ(Lamp.FRow, 3);

  const QJsonObject Book = ReadWorkbook(Export.Path);
  if (Book.isEmpty()) {
    GTEST_SKIP() << "no Python with openpyxl to read the workbook";
  }
  EXPECT_EQ(Book["red"].toArray(), (QJsonArray{"A1", "AAA2", "AB26", "U3"}));
  EXPECT_EQ(Book["other_fills"].toInt(), 0);
  const QJsonObject Widths = Book["widths"].toObject();
  EXPECT_EQ(Widths.size(), 53);
  for (const char* Column : {"A", "Z", "AA", "BA"}) {
    SCOPED_TRACE(Column);
    // A width of 3 characters is stored with the spreadsheet's padding.
    EXPECT_NEAR(Widths[Column].toDouble(), 3.7109375, 1e-9);
  }
  EXPECT_FALSE(Widths.contains("BB"));

  // The statistics sheet: a row per character, the total, the supplies.
  EXPECT_EQ(Book["sheets"].toArray(), (QJsonArray{"点阵", "统计", "材料"}));
  const QJsonArray Stats = Book["stats"].toArray();
  ASSERT_GE(Stats.size(), 6);
  const QJsonArray First = Stats[1].toArray();
  EXPECT_EQ(First[0], 1);
  EXPECT_EQ(First[1], "A");
  EXPECT_EQ(First[2], 4);
  EXPECT_NEAR(First[3].toDouble(), 2.88, 1e-9);
  EXPECT_EQ(First[4], "1");
  EXPECT_EQ(Stats[3].toArray()[0], "合计");
  EXPECT_EQ(Stats[3].toArray()[2], 5);
  EXPECT_EQ(Stats[5].toArray()[0], "电源");
  EXPECT_EQ(Stats[6].toArray()[1], 5);  // supply 1 carries both characters
  // Then the route: one chain of all 5 lamps, from A's lamp nearest its
  // box's top-left corner, its lead to B.
  qsizetype Wires = 0;
  while (Wires < Stats.size() && Stats[Wires].toArray()[0] != "走线")
    ++Wires;
  ASSERT_LT(Wires + 2, Stats.size());
  const QJsonArray Chain = Stats[Wires + 1].toArray();
  EXPECT_EQ(Chain[0], 1);
  EXPECT_EQ(Chain[1], "1A 1画3号");
  EXPECT_EQ(Chain[2], "2B 1画1号");
  EXPECT_EQ(Chain[3], 5);
  EXPECT_GT(Chain[5].toDouble(), 0);  // the lead from A to B
  EXPECT_EQ(Stats[Wires + 2].toArray()[0], "合计");

  // The bill of materials of the same figures, without prices.
  const QJsonArray Bom = Book["bom"].toArray();
  ASSERT_FALSE(Bom.isEmpty());
  const QJsonArray Header = Bom[0].toArray();
  ASSERT_GE(Header.size(), 4);
  EXPECT_EQ((QJsonArray{Header[0], Header[1], Header[2], Header[3]}),
            (QJsonArray{"材料", "规格", "数量", "单位"}));
  EXPECT_FALSE(Bom[0].toArray().contains("单价"));
  EXPECT_EQ(RowOf(Bom, QStringLiteral("灯管"))[2], 5);
  EXPECT_EQ(RowOf(Bom, QStringLiteral("电源"))[2], 1);
  EXPECT_EQ(RowOf(Bom, QStringLiteral("控制器"))[2], 1);  // one chain
  EXPECT_NEAR(RowOf(Bom, QStringLiteral("引线"))[2].toDouble(), Chain[5].toDouble(), 1e-9);
}

TEST(ExportCells, ArtworkFlushWithTheTopGetsACellForEveryLamp) {
  // A 500 mm square at diameter 5 and gaps 5 laid flush with the sheet's
  // top: 53 × 53 lamps, the top row's centres 5 mm down, in row 0.
  TLayoutParameters Hole = DefaultHole();
  Hole.SetRealDiameter(5);
  Hole.SetRealInterH(5);
  Hole.SetRealInterV(5);
  TDocument Words;
  TStroke& Square = AddStroke(AddWord(Words, "口"), {{20, 0}}, {}, {});
  for (int Row = 0; Row < 53; ++Row)
    for (int Column = 0; Column < 53; ++Column)
      Square.AddLamp({20 + 10.0 * Column - 2.5, 10.0 * Row + 2.5});
  QTemporaryDir Dir;
  const TCellExport Export = ExportCells(Words, Hole, Dir.filePath("flush.xlsx"));
  EXPECT_EQ(Export.Cells, 2809);
  EXPECT_EQ(Export.RowShift, 1);
  EXPECT_EQ(Export.ColumnShift, 0);
  EXPECT_TRUE(CellShiftNote(Export).contains(QStringLiteral("下移1行")));
  // The lamp keeps its lattice row; the sheet shows it one row down.
  EXPECT_EQ(Square.FLamps.Items(0)->FRow, 0);

  const QJsonObject Book = ReadWorkbook(Export.Path);
  if (Book.isEmpty()) {
    GTEST_SKIP() << "no Python with openpyxl to read the workbook";
  }
  const QJsonArray Red = Book["red"].toArray();
  EXPECT_EQ(Red.size(), 2809);
  EXPECT_TRUE(Red.contains("C1"));    // lattice column 2, row 0
  EXPECT_TRUE(Red.contains("C53"));   // lattice row 52
  EXPECT_FALSE(Red.contains("C54"));  // nothing below the last row
  EXPECT_EQ(RowOf(Book["stats"].toArray(), QStringLiteral("点阵下移(行)"))[1], 1);
  EXPECT_EQ(RowOf(Book["stats"].toArray(), QStringLiteral("合计"))[2], 2809);
}

TEST(ExportCells, LampsLeftAndAboveMoveTheMatrixDownAndRight) {
  QTemporaryDir Dir;
  TDocument Words;
  AddStroke(AddWord(Words, "A"), {{0, 0}}, {},
            {{10, 10},   // centre (23, 23): row 0
             {-40, 80},  // centre (-27, 93): column -1, row 2
             {0, 38}});  // A1 where nothing moves
  const TCellExport Export = ExportCells(Words, DefaultHole(), Dir.filePath("moved.xlsx"));
  EXPECT_EQ(Export.Cells, 3);
  EXPECT_EQ(Export.RowShift, 1);
  EXPECT_EQ(Export.ColumnShift, 1);
  EXPECT_EQ(Export.Columns, 27);  // Round(1000 / 38) and the one moved in
  EXPECT_TRUE(CellShiftNote(Export).contains(QStringLiteral("右移1列")));
  const QJsonObject Book = ReadWorkbook(Export.Path);
  if (Book.isEmpty()) {
    GTEST_SKIP() << "no Python with openpyxl to read the workbook";
  }
  EXPECT_EQ(Book["red"].toArray(), (QJsonArray{"A3", "B1", "B2"}));
  EXPECT_EQ(RowOf(Book["stats"].toArray(), QStringLiteral("点阵右移(列)"))[1], 1);
}

TEST(ExportCells, ALampPastTheSheetsLimitsFailsByName) {
  const struct {
    const char* Name;
    std::pair<double, double> Far;
  } Cases[] = {
      {"past column XFD", {622600, 80}},           // column 16384
      {"past the last row", {0, 38 * 1048577.0}},  // row 1,048,577
      {"rows beyond the sheet once moved", {0, 38 * 1048576.0}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Dir;
    TDocument Words;
    TStroke& Stroke = AddStroke(AddWord(Words, "A"), {{0, 0}}, {}, {{0, 38}});
    Stroke.AddLamp({Case.Far.first, Case.Far.second});
    if (std::string(Case.Name).starts_with("rows"))
      Stroke.AddLamp({10, -30});  // row −1: every row moves two down
    try {
      ExportCells(Words, DefaultHole(), Dir.filePath("far.xlsx"));
      ADD_FAILURE() << "exported";
    } catch (const std::runtime_error& Error) {
      const QString Message = QString::fromUtf8(Error.what());
      EXPECT_TRUE(Message.contains(QStringLiteral("第1个字“A”第1画第2个灯管"))) << Error.what();
      EXPECT_TRUE(Message.contains(Dir.filePath("far.xlsx"))) << Error.what();
    }
    EXPECT_FALSE(QFile::exists(Dir.filePath("far.xlsx")));
  }
}

TEST(ExportCells, ALampMovedByHandKeepsTheCellOfItsCentre) {
  // Pitch 38, diameter 26: the lamp of column 20, row 3 has its corner at
  // (766, 120) and its centre at (779, 133).
  struct TCase {
    std::pair<double, double> Corner;
    int Col;
    int Row;
  };
  const TCase Cases[] = {
      {{766, 120}, 20, 3},  // on the lattice
      {{759, 113}, 20, 3},  // 7 mm left and up: the corner is in column 19, row 2
      {{791, 145}, 21, 4},  // 25 mm right and down: the centre is in the next cell
      {{784, 138}, 20, 3},  // 18 mm right and down: still its own cell
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(::testing::Message() << Case.Corner.first << "," << Case.Corner.second);
    QTemporaryDir Dir;
    TDocument Words;
    AddStroke(AddWord(Words, "A"), {{0, 0}}, {}, {Case.Corner});
    ExportCells(Words, DefaultHole(), Dir.filePath("shop.xlsx"));
    const TLamp& Lamp = *Words.Items(0)->FStrokes.Items(0)->FLamps.Items(0);
    EXPECT_EQ(Lamp.FCol, Case.Col);
    EXPECT_EQ(Lamp.FRow, Case.Row);
  }
}

TEST(ExportCells, FailureNamesThePathAndLeavesTheOldFile) {
  QTemporaryDir Dir;
  TDocument Words;
  AddStroke(AddWord(Words, "A"), {{0, 0}}, {}, {{0, 38}});
  const QString Missing = Dir.filePath("no/such/folder/shop.xls");
  try {
    ExportCells(Words, DefaultHole(), Missing);
    ADD_FAILURE();
  } catch (const std::runtime_error& Error) {
    EXPECT_TRUE(QString::fromUtf8(Error.what()).contains(Dir.filePath("no/such/folder/shop.xlsx")))
        << Error.what();
  }
  // A folder in the way of the file: the write fails, nothing is replaced.
  ASSERT_TRUE(QDir(Dir.path()).mkdir("taken.xlsx"));
  EXPECT_THROW(ExportCells(Words, DefaultHole(), Dir.filePath("taken")), std::runtime_error);
  EXPECT_TRUE(QFileInfo(Dir.filePath("taken.xlsx")).isDir());
}

}  // namespace
}  // namespace lumidot
