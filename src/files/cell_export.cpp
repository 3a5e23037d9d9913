// Writing the dot-matrix workbook with libxlsxwriter.
#include "files/cell_export.h"

#include <QFile>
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

#include "document/lattice.h"
#include "document/text_flow.h"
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
                     const TWiringSettings& Wiring, const QString& Path) {
  lxw_worksheet* Sheet = workbook_add_worksheet(Book, "统计");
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

TCellExport ExportCells(TDocument& Words, const TLayoutParameters& Hole, const QString& Path,
                        const TPowerSettings& Power, const TWiringSettings& Wiring) {
  TCellExport Result;
  if (Words.LampCount() == 0) {
    throw std::runtime_error(kNothingToExport);
  }
  const TLattice Lattice = TLattice::Of(Hole);
  Result.Columns = ExportColumnCount(Words, Hole);
  if (Result.Columns > kMaxWorkbookColumns) {
    throw std::runtime_error(TooManyColumnsMessage().toStdString());
  }
  TLampStats Stats = ComputeLampStats(Words, Power);
  AddWiringStats(Stats, RouteDocument(Words, Hole, Wiring, Stats.Supplies));
  Result.Path = WorkbookPath(Path);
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
  lxw_worksheet* Sheet = workbook_add_worksheet(Workbook.Book(), nullptr);
  lxw_format* Red = workbook_add_format(Workbook.Book());
  if (!Sheet || !Red) {
    throw ExportError(Result.Path, QStringLiteral("无法建立工作表"));
  }
  format_set_pattern(Red, LXW_PATTERN_SOLID);
  format_set_bg_color(Red, 0xFF0000);  // RGB 255, 0, 0

  for (int Column = 0; Column < Result.Columns; ++Column) {
    const lxw_error Error = worksheet_set_column(Sheet, static_cast<lxw_col_t>(Column),
                                                 static_cast<lxw_col_t>(Column), 3, nullptr);
    if (Error != LXW_NO_ERROR) {
      throw ExportError(Result.Path, LibraryText(Error));
    }
  }

  for (const auto& Word : Words) {
    for (const auto& Stroke : Word->FStrokes) {
      for (const auto& Lamp : Stroke->FLamps) {
        // The cell that holds the lamp's centre: a lamp moved by hand a
        // little stays in its cell, one moved most of a pitch goes to the
        // next. A lamp on the lattice sits centred in its cell, so it gets
        // the cell its corner lies in. A centre less than one pitch below
        // the top edge has row 0, one left of the sheet a negative column.
        const TLatticeCell Cell = Lattice.CellOf(Lamp->Centre(Lattice.D));
        const auto Col = static_cast<double>(Cell.Column);
        const auto Row = static_cast<double>(Cell.Row);
        const bool Fits = std::fabs(Col) < 1e9 && std::fabs(Row) < 1e9;
        if (Fits) {
          Lamp->FCol = static_cast<int>(Col);
          Lamp->FRow = static_cast<int>(Row);
        }
        // Left to us: a lamp with no cell (row 0 or negative, a negative
        // column, a column past XFD, a row past the workbook's last) is
        // skipped and counted, so the caller can say how many are missing;
        // the rest of the workbook is still useful to the workshop.
        if (!Fits || Col < 0 || Col > kMaxCellColumn || Row < 1 || Row > kMaxRow) {
          ++Result.Skipped;
          continue;
        }
        const QByteArray Name = CellName(Lamp->FCol, Lamp->FRow).toLatin1();
        const lxw_error Error = worksheet_write_blank(Sheet, lxw_name_to_row(Name.constData()),
                                                      lxw_name_to_col(Name.constData()), Red);
        if (Error != LXW_NO_ERROR) {
          throw ExportError(Result.Path, LibraryText(Error));
        }
        ++Result.Cells;
      }
    }
  }

  WriteStatsSheet(Workbook.Book(), Stats, Power, Wiring, Result.Path);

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
