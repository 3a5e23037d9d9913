// Writing the dot-matrix workbook with libxlsxwriter.
#include "files/cell_export.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "document/lattice.h"
#include "document/text_flow.h"
#include "files/number_format.h"
#include "files/safe_file.h"
#include "files/save_naming.h"
#include "files/text_file.h"
#include "geometry/point.h"
#include "layout/document_wiring.h"

namespace lumidot {

namespace {

constexpr double kMaxRow = kMaxWorkbookRows;

std::runtime_error ExportError(const QString& Path, const QString& Reason) {
  return std::runtime_error(
      QStringLiteral("无法导出点阵表格“%1”：%2").arg(Path, Reason).toStdString());
}

// While it lives, whatever is written to the standard error goes nowhere:
// the workbook library prints its own lines there ("[ERROR] ..."), which
// must not mix with our one-line messages. Our errors say it all.
class TQuietStderr {
 public:
  TQuietStderr() {
    std::fflush(stderr);
    FSaved = ::dup(STDERR_FILENO);
    const int Null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (FSaved >= 0 && Null >= 0) {
      ::dup2(Null, STDERR_FILENO);
    }
    if (Null >= 0) {
      ::close(Null);
    }
  }
  ~TQuietStderr() {
    if (FSaved >= 0) {
      std::fflush(stderr);
      ::dup2(FSaved, STDERR_FILENO);
      ::close(FSaved);
    }
  }
  TQuietStderr(const TQuietStderr&) = delete;
  TQuietStderr& operator=(const TQuietStderr&) = delete;

 private:
  int FSaved = -1;
};

// What the workbook library's Error means, in words a user can act on.
QString LibraryText(lxw_error Error) {
  switch (Error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return QStringLiteral("无法写入临时文件");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("文字超过了表格单元格的长度上限（32767个字符）");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return QStringLiteral("行号或列号超出了表格的范围");
    default:
      return QStringLiteral("表格库错误 %1").arg(static_cast<int>(Error));
  }
}

// The library's text for Error, with the system's reason when it had one.
QString LibraryReason(lxw_error Error, int Errno) {
  QString Text = LibraryText(Error);
  if (Errno != 0) {
    Text += QStringLiteral("（%1）").arg(SystemReason(Errno));
  }
  return Text;
}

// Owns the workbook until it is closed, so an early error frees it.
class TWorkbook {
 public:
  TWorkbook(const QByteArray& File, const QByteArray& TempDir) : FTempDir(TempDir) {
    lxw_workbook_options Options{};
    Options.tmpdir = FTempDir.data();
    FBook = workbook_new_opt(File.constData(), &Options);
  }
  ~TWorkbook() {
    if (FBook) {
      workbook_close(FBook);  // frees it; the file is thrown away anyway
    }
  }
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  lxw_workbook* Book() const { return FBook; }
  // Writes the file and frees the workbook.
  lxw_error Close() {
    const lxw_error Result = workbook_close(FBook);
    FBook = nullptr;
    return Result;
  }

 private:
  QByteArray FTempDir;
  lxw_workbook* FBook = nullptr;
};

void Check(lxw_error Error, const QString& Path) {
  if (Error != LXW_NO_ERROR) {
    throw ExportError(Path, LibraryText(Error));
  }
}

// The sheet "统计": one row per character, the total, then the supplies,
// the chains, and the settings they were sized with.
void WriteStatsSheet(lxw_workbook* Book, const TLampStats& Stats, const TPowerSettings& Power,
                     const TWiringSettings& Wiring, const TCellExport& Cells, const QString& Path) {
  lxw_worksheet* Sheet = workbook_add_worksheet(Book, kStatsSheetName);
  lxw_format* Bold = workbook_add_format(Book);
  lxw_format* Watts = workbook_add_format(Book);
  lxw_format* Area = workbook_add_format(Book);
  lxw_format* Tenths = workbook_add_format(Book);
  lxw_format* Metres = workbook_add_format(Book);
  if (!Sheet || !Bold || !Watts || !Area || !Tenths || !Metres) {
    throw ExportError(Path, QStringLiteral("无法建立统计表"));
  }
  format_set_bold(Bold);
  format_set_num_format(Watts, "0.00");
  format_set_num_format(Area, "0.0000");
  format_set_num_format(Tenths, "0.0");
  format_set_num_format(Metres, "0.00");
  Check(worksheet_set_column(Sheet, 0, 6, 12, nullptr), Path);
  lxw_row_t Row = 0;
  auto Text = [&](lxw_col_t Col, const QString& Value, lxw_format* Format = nullptr) {
    Check(worksheet_write_string(Sheet, Row, Col, Value.toUtf8().constData(), Format), Path);
  };
  auto Number = [&](lxw_col_t Col, double Value, lxw_format* Format = nullptr) {
    Check(worksheet_write_number(Sheet, Row, Col, Value, Format), Path);
  };
  auto Headers = [&](std::initializer_list<const char*> Names) {
    lxw_col_t Col = 0;
    for (const char* Name : Names) {
      Text(Col++, QString::fromUtf8(Name), Bold);
    }
    ++Row;
  };

  Headers({"序号", "字", "灯管数", "功率(W)", "电源", "面积(m²)", "每平方米灯数"});
  int Index = 0;
  for (const TCharacterStats& Character : Stats.Characters) {
    Number(0, ++Index);
    Text(1, Character.Text);
    Number(2, static_cast<double>(Character.Lamps));
    Number(3, Character.Watts, Watts);
    Text(4, SupplyNumbersText(Character.Supplies));
    Number(5, Character.AreaM2, Area);
    Number(6, Character.LampsPerM2, Tenths);
    ++Row;
  }
  Text(0, QStringLiteral("合计"), Bold);
  Number(2, static_cast<double>(Stats.Lamps));
  Number(3, Stats.Watts, Watts);
  Number(4, static_cast<double>(Stats.Supplies.size()));
  Number(5, Stats.AreaM2, Area);
  Number(6, Stats.LampsPerM2, Tenths);
  Row += 2;

  Headers({"电源", "灯管数", "功率(W)", "负载(%)"});
  for (const TSupply& Supply : Stats.Supplies) {
    Number(0, Supply.Number);
    Number(1, static_cast<double>(Supply.Lamps));
    Number(2, Supply.Watts, Watts);
    Number(3, Supply.Load, Tenths);
    ++Row;
  }
  ++Row;

  Headers({"走线", "起点", "终点", "灯管数", "线长(m)", "引线(m)"});
  for (const TChainStats& Chain : Stats.Chains) {
    Number(0, Chain.Number);
    Text(1, RouteLampText(Stats, Chain.First));
    Text(2, RouteLampText(Stats, Chain.Last));
    Number(3, Chain.Lamps);
    Number(4, Chain.WireMm / 1000, Metres);
    Number(5, Chain.LeadMm / 1000, Metres);
    ++Row;
  }
  Text(0, QStringLiteral("合计"), Bold);
  Number(3, static_cast<double>(Stats.Lamps));
  Number(4, Stats.WireMm / 1000, Metres);
  Number(5, Stats.LeadMm / 1000, Metres);
  Row += 2;
  Text(0, QStringLiteral("每个灯管功率(W)"));
  Number(1, Power.LampWatts);
  ++Row;
  Text(0, QStringLiteral("电源功率(W)"));
  Number(1, Power.SupplyWatts);
  ++Row;
  Text(0, QStringLiteral("负载上限(%)"));
  Number(1, Power.SupplyLoad);
  ++Row;
  Text(0, QStringLiteral("走线起点"));
  Text(1, WireStartCaption(Wiring.Start));
  ++Row;
  Text(0, QStringLiteral("每个端口灯数"));
  Number(1, static_cast<double>(Wiring.PortLamps));
  ++Row;
  Text(0, QStringLiteral("电源注入间隔"));
  Number(1, static_cast<double>(Wiring.InjectEvery));
  ++Row;
  Text(0, QStringLiteral("电源注入点"));
  Number(1, static_cast<double>(Stats.Injections));
  ++Row;
  // Where the dot matrix stands: moved down or right so every lamp has a
  // cell.
  Text(0, QStringLiteral("点阵下移(行)"));
  Number(1, static_cast<double>(Cells.RowShift));
  ++Row;
  Text(0, QStringLiteral("点阵右移(列)"));
  Number(1, static_cast<double>(Cells.ColumnShift));
  if (const QString Note = CellShiftNote(Cells); !Note.isEmpty()) {
    ++Row;
    Text(0, Note);
  }
}

// The sheet "材料": the bill of materials, a line per item with its
// quantity and unit and, when any price is set, unit price and amount and
// the total; then each chain's wire.
void WriteBomSheet(lxw_workbook* Book, const TBillOfMaterials& Bill, const QString& Path) {
  lxw_worksheet* Sheet = workbook_add_worksheet(Book, kBomSheetName);
  lxw_format* Bold = workbook_add_format(Book);
  lxw_format* Metres = workbook_add_format(Book);
  lxw_format* Money = workbook_add_format(Book);
  if (!Sheet || !Bold || !Metres || !Money) {
    throw ExportError(Path, QStringLiteral("无法建立材料表"));
  }
  format_set_bold(Bold);
  format_set_num_format(Metres, "0.00");
  format_set_num_format(Money, "0.00");
  Check(worksheet_set_column(Sheet, 0, 5, 14, nullptr), Path);
  lxw_row_t Row = 0;
  auto Text = [&](lxw_col_t Col, const QString& Value, lxw_format* Format = nullptr) {
    Check(worksheet_write_string(Sheet, Row, Col, Value.toUtf8().constData(), Format), Path);
  };
  auto Number = [&](lxw_col_t Col, double Value, lxw_format* Format = nullptr) {
    Check(worksheet_write_number(Sheet, Row, Col, Value, Format), Path);
  };
  const char* const Headers[] = {"材料", "规格", "数量", "单位", "单价", "金额"};
  const lxw_col_t HeaderCount = Bill.Priced ? 6 : 4;
  for (lxw_col_t Col = 0; Col < HeaderCount; ++Col) {
    Text(Col, QString::fromUtf8(Headers[Col]), Bold);
  }
  ++Row;
  for (const TBomLine& Line : Bill.Lines) {
    const bool Length = Line.Item == TBomItem::Wire || Line.Item == TBomItem::Lead;
    Text(0, Line.Name);
    Text(1, Line.Detail);
    Number(2, Line.Quantity, Length ? Metres : nullptr);
    Text(3, Line.Unit);
    if (Line.UnitPrice) {
      Number(4, *Line.UnitPrice, Money);
      Number(5, *Line.Amount, Money);
    }
    ++Row;
  }
  if (Bill.Priced) {
    Text(0, QStringLiteral("合计"), Bold);
    Number(5, Bill.Total, Money);
    ++Row;
  }
  ++Row;
  Text(0, QStringLiteral("走线"), Bold);
  Text(1, QStringLiteral("灯管数"), Bold);
  Text(2, QStringLiteral("线长(m)"), Bold);
  Text(3, QStringLiteral("引线(m)"), Bold);
  ++Row;
  for (const TBomChain& Chain : Bill.Chains) {
    Number(0, Chain.Number);
    Number(1, Chain.Lamps);
    Number(2, Chain.WireMm / 1000, Metres);
    Number(3, Chain.LeadMm / 1000, Metres);
    ++Row;
  }
  Text(0, QStringLiteral("合计"), Bold);
  Number(1, static_cast<double>(Bill.Lamps));
  Number(2, Bill.WireMm / 1000, Metres);
  Number(3, Bill.LeadMm / 1000, Metres);
}

}  // namespace

namespace {

// Column letters of the spreadsheet cells.
constexpr std::array<char, 26> kColumnLetters = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I',
                                                 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R',
                                                 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

}  // namespace

QString TooManyColumnsMessage() {
  return QStringLiteral("列数过多，无法导出，最大列数为%1列！").arg(kMaxWorkbookColumns);
}

QString CellName(int Column, int Row) {
  // Letters count from 1 (A) with no zero digit: Z is 26, AA 27.
  QString Letters;
  for (int N = Column + 1; N > 0; N = (N - 1) / 26) {
    Letters.prepend(QLatin1Char(kColumnLetters[static_cast<std::size_t>((N - 1) % 26)]));
  }
  return Letters + QString::number(Row);
}

std::int64_t ExportColumnCount(const TDocument& Words, const TLayoutParameters& Hole) {
  // The boxes' reach right of where the first box stands: one row of N
  // boxes is N box widths, whatever the rows, spacing and artwork.
  double Right = kFirstBoxLeft;
  for (const auto& Word : Words)
    Right = std::max(Right, Word->FRealBound.Left + Word->FRealBound.Width);
  const double N = (Right - kFirstBoxLeft) / Hole.FRealWidth;
  if (std::isnan(N) || N <= 0) {
    return 0;
  }
  if (N > 1e9) {
    return std::numeric_limits<std::int32_t>::max();  // more than any workbook has
  }
  return Round(N);
}

namespace {

// The lattice cell of each lamp, in document order, and the shift that
// gives every one a cell of the sheet.
struct TCellPlan {
  std::vector<std::pair<double, double>> Cells;  // (column, row) on the lattice
  double RowShift = 0;
  double ColumnShift = 0;
};

QString LampPlace(const TDocument& Words, std::size_t Index, const TLayoutParameters& Hole) {
  std::size_t Seen = 0;
  int WordNumber = 0;
  for (const auto& Word : Words) {
    ++WordNumber;
    int StrokeNumber = 0;
    for (const auto& Stroke : Word->FStrokes) {
      ++StrokeNumber;
      const std::size_t Count = static_cast<std::size_t>(Stroke->FLamps.Count());
      if (Index < Seen + Count) {
        const TLamp& Lamp = *Stroke->FLamps.Items(static_cast<int>(Index - Seen));
        const TFloatPoint Centre = Lamp.Centre(Hole.FRealDiameter);
        return QStringLiteral("第%1个字“%2”第%3画第%4个灯管（x=%5，y=%6 毫米）")
            .arg(WordNumber)
            .arg(Word->FText)
            .arg(StrokeNumber)
            .arg(Index - Seen + 1)
            .arg(FormatReal(Centre.X), FormatReal(Centre.Y));
      }
      Seen += Count;
    }
  }
  return QString();
}

// Every lamp's cell, with FCol and FRow stored in the lamp. When a lamp
// lies above the first row or left of the first column, every cell moves
// down or right by as much as that lamp needs; a lamp still past the last
// row or column throws, naming it.
TCellPlan PlanCells(TDocument& Words, const TLayoutParameters& Hole, const QString& Path) {
  const TLattice Lattice = TLattice::Of(Hole);
  TCellPlan Plan;
  double MinRow = 1, MinColumn = 0;
  for (const auto& Word : Words) {
    for (const auto& Stroke : Word->FStrokes) {
      for (const auto& Lamp : Stroke->FLamps) {
        // The cell that holds the lamp's centre: a lamp moved by hand a
        // little stays in its cell, one moved most of a pitch goes to the
        // next. A lamp on the lattice sits centred in its cell, so it gets
        // the cell its corner lies in.
        const TLatticeCell Cell = Lattice.CellOf(Lamp->Centre(Lattice.D));
        const auto Column = static_cast<double>(Cell.Column);
        const auto Row = static_cast<double>(Cell.Row);
        if (std::fabs(Column) < 1e9 && std::fabs(Row) < 1e9) {
          Lamp->FCol = static_cast<int>(Column);
          Lamp->FRow = static_cast<int>(Row);
        }
        Plan.Cells.emplace_back(Column, Row);
        MinRow = std::min(MinRow, Row);
        MinColumn = std::min(MinColumn, Column);
      }
    }
  }
  // Left to us: rather than leave a lamp out, the whole dot matrix moves
  // (the statistics sheet says by how much), so the workbook shows every
  // lamp the other outputs show.
  Plan.RowShift = 1 - MinRow;
  Plan.ColumnShift = -MinColumn;
  for (std::size_t I = 0; I < Plan.Cells.size(); ++I) {
    const double Column = Plan.Cells[I].first + Plan.ColumnShift;
    const double Row = Plan.Cells[I].second + Plan.RowShift;
    if (!(Column <= kMaxCellColumn && Row <= kMaxRow)) {
      throw ExportError(Path,
                        QStringLiteral("灯管跨越的范围超出了表格的%1列、%2行，%3无法放进表格；"
                                       "请把文字排得紧凑些或分成几个项目导出")
                            .arg(kMaxWorkbookColumns)
                            .arg(kMaxWorkbookRows)
                            .arg(LampPlace(Words, I, Hole)));
    }
  }
  return Plan;
}

}  // namespace

QString CellShiftNote(const TCellExport& Exported) {
  QStringList Parts;
  if (Exported.RowShift > 0) {
    Parts << QStringLiteral("下移%1行").arg(Exported.RowShift);
  }
  if (Exported.ColumnShift > 0) {
    Parts << QStringLiteral("右移%1列").arg(Exported.ColumnShift);
  }
  if (Parts.isEmpty()) {
    return QString();
  }
  return QStringLiteral(
             "有灯管在表格的第一行之上或第一列之左，点阵整体%1，每个灯管都有自己的格子"
             "（见“统计”表）。")
      .arg(Parts.join(QStringLiteral("、")));
}

TCellExport ExportCells(TDocument& Words, const TLayoutParameters& Hole, const QString& Path,
                        const TPowerSettings& Power, const TWiringSettings& Wiring,
                        const TBomSettings& Bom) {
  TCellExport Result;
  if (Words.LampCount() == 0) {
    throw std::runtime_error(kNothingToExport);
  }
  const std::int64_t Columns = ExportColumnCount(Words, Hole);
  if (Columns > kMaxWorkbookColumns) {
    throw std::runtime_error(TooManyColumnsMessage().toStdString());
  }
  CheckBomSettings(Bom);
  TLampStats Stats = ComputeLampStats(Words, Power);
  AddWiringStats(Stats, RouteDocument(Words, Hole, Wiring, Stats.Supplies));
  Result.Path = WorkbookPath(Path);
  const TCellPlan Plan = PlanCells(Words, Hole, Result.Path);
  Result.RowShift = static_cast<std::int64_t>(Plan.RowShift);
  Result.ColumnShift = static_cast<std::int64_t>(Plan.ColumnShift);
  Result.Columns = std::min<std::int64_t>(Columns + Result.ColumnShift, kMaxWorkbookColumns);
  WritableTarget(Result.Path);  // refused before anything is built
  const TQuietStderr Quiet;

  // libxlsxwriter writes only to a named file: build the workbook in a
  // private folder, then move its bytes over the target in one step.
  QTemporaryDir Scratch;
  if (!Scratch.isValid()) {
    throw ExportError(Result.Path, QStringLiteral("无法建立临时文件夹"));
  }
  const QString Built = Scratch.filePath(QStringLiteral("dots.xlsx"));
  TWorkbook Workbook(QFile::encodeName(Built), QFile::encodeName(Scratch.path()));
  if (!Workbook.Book()) {
    throw ExportError(Result.Path, QStringLiteral("无法建立工作簿"));
  }
  lxw_worksheet* Sheet = workbook_add_worksheet(Workbook.Book(), kDotSheetName);
  lxw_format* Red = workbook_add_format(Workbook.Book());
  if (!Sheet || !Red) {
    throw ExportError(Result.Path, QStringLiteral("无法建立工作表"));
  }
  format_set_pattern(Red, LXW_PATTERN_SOLID);
  format_set_bg_color(Red, 0xFF0000);  // RGB 255, 0, 0

  for (std::int64_t Column = 0; Column < Result.Columns; ++Column) {
    const lxw_error Error = worksheet_set_column(Sheet, static_cast<lxw_col_t>(Column),
                                                 static_cast<lxw_col_t>(Column), 3, nullptr);
    if (Error != LXW_NO_ERROR) {
      throw ExportError(Result.Path, LibraryText(Error));
    }
  }

  for (const auto& [Column, Row] : Plan.Cells) {
    // Spreadsheet rows count from 1, the library's from 0.
    const lxw_error Error =
        worksheet_write_blank(Sheet, static_cast<lxw_row_t>(Row + Plan.RowShift - 1),
                              static_cast<lxw_col_t>(Column + Plan.ColumnShift), Red);
    if (Error != LXW_NO_ERROR) {
      throw ExportError(Result.Path, LibraryText(Error));
    }
    ++Result.Cells;
  }

  WriteStatsSheet(Workbook.Book(), Stats, Power, Wiring, Result, Result.Path);
  WriteBomSheet(Workbook.Book(), BillOfMaterials(Stats, Hole.FRealDiameter, Power, Bom),
                Result.Path);

  errno = 0;
  const lxw_error Error = Workbook.Close();
  if (Error != LXW_NO_ERROR) {
    throw ExportError(Result.Path, LibraryReason(Error, errno));
  }
  QFile BuiltFile(Built);
  if (!BuiltFile.open(QIODevice::ReadOnly)) {
    throw ExportError(Result.Path, QStringLiteral("无法读取临时文件"));
  }
  WriteFileAtomically(Result.Path, BuiltFile.readAll());
  return Result;
}

}  // namespace lumidot
