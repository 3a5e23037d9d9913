// The command line: lumidot SUBCOMMAND [OPTIONS]. Every subcommand is one
// row of kSubcommands (its name, its usage and the function that runs it);
// the options every subcommand takes, the headless application, the
// document session and the outputs are shared here.
#include "cli/cli.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "cli/batch_heap.h"
#include "cli/stats_report.h"
#include "cli/terminal_progress.h"
#include "document/layout_parameters.h"
#include "document/new_text_parameters.h"
#include "drawing/memory_view.h"
#include "files/bill_of_materials.h"
#include "files/font_file.h"
#include "files/number_format.h"
#include "files/pdf_export.h"
#include "files/safe_file.h"
#include "files/save_naming.h"
#include "files/text_file.h"
#include "layout/night_view.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "session/output_table.h"
#include "settings/settings_arguments.h"
#include "settings/settings_store.h"
#include "settings/shop_settings.h"

namespace lumidot {

namespace {

constexpr const char* kVersion = LUMIDOT_VERSION;  // the project version, from the build

// An unknown subcommand or option or a missing value: exit 2 with the usage.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Qt's own chatter (a missing runtime folder, font fallbacks) would mix
// with our one-line messages on stderr; only its serious messages pass.
void QuietQtMessages(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Type == QtCriticalMsg || Type == QtFatalMsg) {
    const QByteArray text = (Message + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
  }
}

// Text as it may reach a terminal: a control character (one could set the
// window title or clear the screen) is written escaped as in JSON
// ("\u001b"), line breaks too unless kept; a byte of a file name that was
// no UTF-8 goes out as it came, or escaped ("\x9b") where a terminal might
// take it for a control.
QByteArray TerminalBytes(const QString& Text, bool KeepLineBreaks = false) {
  QByteArray bytes;
  bytes.reserve(Text.size() + 16);
  qsizetype plain = 0;  // start of the run not written yet
  const auto flush = [&](qsizetype end) {
    if (end > plain)
      bytes += NativePath(Text.mid(plain, end - plain));
  };
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const char16_t u = Text[i].unicode();
    const bool lineBreak = u == u'\n';
    const bool control = (u < 0x20 && !(KeepLineBreaks && lineBreak)) || (u >= 0x7F && u <= 0x9F);
    const bool rawControl = u >= 0xDC80 && u <= 0xDC9F;
    if (!control && !rawControl)
      continue;
    flush(i);
    plain = i + 1;
    char escaped[8];
    if (control)
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(u));
    else
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(u - 0xDC00));
    bytes += escaped;
  }
  flush(Text.size());
  return bytes;
}

void WriteBytes(std::FILE* Stream, const QByteArray& Bytes) {
  std::fwrite(Bytes.constData(), 1, static_cast<std::size_t>(Bytes.size()), Stream);
}

void PrintError(const QString& Message) {
  // One line, whatever the message holds.
  const QString line = ReplaceLineBreaks(Message, QLatin1Char(' '));
  WriteBytes(stderr, "lumidot: " + TerminalBytes(line) + '\n');
}

void PrintLine(std::FILE* Stream, const QString& Line) {
  WriteBytes(Stream, TerminalBytes(Line) + '\n');
}

// What every subcommand takes.
struct TCommonOptions {
  QString Settings;
  bool Quiet = false;
};

// The options of one subcommand on top of the common ones, read with
// QCommandLineParser: "--name value" and "--name=value", "-o OUT" and
// "-oOUT", options anywhere among the other arguments, "--" ends them.
class TParsedArguments {
 public:
  // Adds an option with a value (ValueName) or a switch (no ValueName).
  TParsedArguments& Option(QStringList Names, const QString& ValueName = QString()) {
    FParser.addOption(QCommandLineOption(std::move(Names), QString(), ValueName));
    return *this;
  }

  // Parses the arguments after the subcommand; throws TUsageError.
  void Parse(const QStringList& Arguments) {
    FParser.addOption(SettingsOption());
    Option({QStringLiteral("quiet")});
    if (!FParser.parse(QStringList{QStringLiteral("lumidot")} + Arguments)) {
      const QStringList unknown = FParser.unknownOptionNames();
      if (!unknown.isEmpty())
        throw TUsageError(("未知选项 " + Dashed(unknown.first())).toStdString());
      throw TUsageError(FParser.errorText().toStdString());
    }
    if (const QString error = SettingsOptionError(FParser); !error.isEmpty())
      throw TUsageError(error.toStdString());
  }

  TCommonOptions Common() const { return {Value("settings"), IsSet("quiet")}; }
  bool IsSet(const char* Name) const { return FParser.isSet(QLatin1String(Name)); }
  // The last value given; empty when not given.
  QString Value(const char* Name) const { return FParser.value(QLatin1String(Name)); }
  // Every value given, in order.
  QStringList Values(const char* Name) const { return FParser.values(QLatin1String(Name)); }
  // Which of two switches came last; nullopt when neither was given.
  std::optional<bool> LastOf(const char* Yes, const char* No) const {
    std::optional<bool> last;
    for (const QString& name : FParser.optionNames()) {
      if (name == QLatin1String(Yes))
        last = true;
      else if (name == QLatin1String(No))
        last = false;
    }
    return last;
  }
  QStringList Positional() const { return FParser.positionalArguments(); }
  // The names of the options given, in the order given, repeats included.
  QStringList Names() const { return FParser.optionNames(); }

 private:
  static QString Dashed(const QString& Name) {
    return (Name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + Name;
  }

  QCommandLineParser FParser;
};

[[noreturn]] void ExtraArgument(const QString& Arg) {
  throw TUsageError(("多余的参数 " + Arg).toStdString());
}

// A decimal number with a point as separator (an exponent is allowed), and
// finite; otherwise nullopt.
std::optional<double> ParseNumber(const QString& Text) {
  const QByteArray bytes = Text.trimmed().toUtf8();
  const char* first = bytes.constData();
  const char* last = first + bytes.size();
  if (first != last && *first == '+')
    ++first;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last || !std::isfinite(value))
    return std::nullopt;
  return value;
}

bool HasSuffix(const QString& Path, const char* Suffix) {
  return QFileInfo(Path).suffix().compare(QLatin1String(Suffix), Qt::CaseInsensitive) == 0;
}

// What -o writes to Path: a picture, a DXF drawing, a PDF pattern, the
// workbook, a lamp list, a pixel model, or (for any other extension) a
// project.
TOutputKind OutputKindOf(const QString& Path) {
  const TOutputFormat* format = OutputFormatOf(Path);
  return format == nullptr ? TOutputKind::Project : format->Kind;
}

// The wiring options given; each replaces its value of the settings file.
struct TWiringOptions {
  std::optional<TWireStart> Start;
  std::optional<std::int64_t> PortLamps;
  std::optional<std::int64_t> InjectEvery;

  TWiringSettings Over(TWiringSettings Settings) const {
    Settings.Start = Start.value_or(Settings.Start);
    Settings.PortLamps = PortLamps.value_or(Settings.PortLamps);
    Settings.InjectEvery = InjectEvery.value_or(Settings.InjectEvery);
    return Settings;
  }
};

// How the outputs are drawn: a picture's scale (0 fits it) or true size,
// the PDF's paper, whether DXF and PDF are mirrored and whether the PDF
// draws the route.
struct TOutputOptions {
  double PixelsPerMm = 0;
  bool TrueScale = false;
  TPaper Paper = TPaper::Plot;
  bool Mirror = false;
  bool Wiring = false;
};

bool IsWorkbook(const QString& Path) {
  return OutputKindOf(Path) == TOutputKind::Workbook;
}

// The files writing Output would write, as Write below writes them (as a
// workbook whatever its name when Workbook).
QStringList PathsWrittenFor(const QString& Output, bool Workbook) {
  if (Workbook || IsWorkbook(Output))
    return {WorkbookPath(Output)};
  if (IsSingleFileOutput(Output))
    return {Output};
  const TSaveNaming naming = SplitSavePath(Output);
  if (naming.ProjectName.isEmpty())
    return {};
  return {naming.ScriptPath(), naming.ProjectPath()};
}

// The naming rules may write beside the path given ("shop.relayout.lmd"
// writes shop.lmd): no output may replace an input. Checked before any
// work.
void RefuseOverwritingInputs(const QStringList& Outputs, const QStringList& Inputs,
                             bool Workbooks = false) {
  for (const QString& output : Outputs) {
    for (const QString& written : PathsWrittenFor(output, Workbooks)) {
      for (const QString& input : Inputs) {
        if (QFileInfo(written).absoluteFilePath() == QFileInfo(input).absoluteFilePath() ||
            SameFile(written, input))
          throw std::runtime_error(QStringLiteral("-o %1 会写入“%2”，而它是输入文件“%3”，不能覆盖")
                                       .arg(output, written, input)
                                       .toStdString());
      }
    }
  }
}

// An option that fits none of an output's kind is refused before anything
// is written: true size means millimetres of an SVG (DXF and PDF are true
// size anyway), never pixels.
void RefuseUnfittingOptions(const QStringList& Outputs, bool TrueScale) {
  for (const QString& output : Outputs)
    if (TrueScale && HasSuffix(output, "png"))
      throw std::runtime_error(("--true-scale 只适用于 .svg 图片：" + output).toStdString());
}

// The document a subcommand works on, with the progress display on the
// terminal. Nothing is shown, so nothing is drawn: every output reads the
// document itself.
class TCliDocument {
 public:
  // The route follows the settings file's wiring settings, each replaced by
  // its option when given.
  TCliDocument(const TCommonOptions& Options, const TWiringOptions& Wiring)
      : FProgress(stderr, !Options.Quiet), FSession(FControl, FProgress, TSessionDrawing::Undrawn) {
    // A settings file that is there must be a regular file: reading a named
    // pipe would wait forever.
    const QString settings = ResolveSettingsPath(Options.Settings);
    if (QFileInfo::exists(settings) || QFileInfo(settings).isSymLink())
      CheckRegularInput(settings);
    FSettings.SetFileName(settings);
    FSession.Wiring = Wiring.Over(ReadWiringSettings(FSettings));
  }

  TDocumentSession& Session() { return FSession; }
  const TSettingsStore& Settings() const { return FSettings; }

  // Writes one output as a picture, a DXF drawing, a PDF pattern or as a
  // project the way the save command saves, and prints every path written.
  void Write(const QString& Path, const TOutputOptions& Options) {
    RefuseUnfittingOptions({Path}, Options.TrueScale);
    switch (OutputKindOf(Path)) {
      case TOutputKind::Picture:
        FSession.SavePicture(Path, Options.PixelsPerMm, Options.TrueScale);
        PrintLine(stdout, Path);
        return;
      case TOutputKind::Drawing:
        FSession.ExportDxf(Path, Options.Mirror, ReadPowerSettings(FSettings));
        PrintLine(stdout, Path);
        return;
      case TOutputKind::Pattern:
        FSession.ExportPdf(Path, Options.Paper, Options.Mirror, ReadPowerSettings(FSettings),
                           Options.Wiring);
        PrintLine(stdout, Path);
        return;
      case TOutputKind::LampList:
        FSession.ExportLampList(Path, ReadPowerSettings(FSettings));
        PrintLine(stdout, Path);
        return;
      case TOutputKind::PixelModel:
        if (const QString note = FSession.ExportPixelModel(Path, ReadPowerSettings(FSettings));
            !note.isEmpty())
          PrintLine(stderr, "lumidot: " + note);
        PrintLine(stdout, Path);
        return;
      case TOutputKind::Workbook:
        WriteWorkbook(Path);
        return;
      case TOutputKind::Project:
        break;
    }
    const QStringList written = FSession.SaveProject(Path);
    // The save command writes nothing for an empty project name; here that
    // must not pass for success.
    if (written.isEmpty())
      throw std::runtime_error(
          QStringLiteral("无法保存“%1”：项目名称是文件名第一个“.”之前的部分，这里是空的；"
                         "请用不以“.”开头的文件名")
              .arg(Path)
              .toStdString());
    for (const QString& path : written)
      PrintLine(stdout, path);
  }

  // Writes the dot-matrix workbook (its name by the export's rule), says
  // when the matrix moved so every lamp has a cell, and prints the path
  // written.
  void WriteWorkbook(const QString& Path) {
    const TCellExport exported =
        FSession.ExportCells(Path, ReadPowerSettings(FSettings), ReadBomSettings(FSettings));
    if (const QString note = CellShiftNote(exported); !note.isEmpty())
      PrintLine(stderr, "lumidot: " + note);
    PrintLine(stdout, exported.Path);
  }

 private:
  TMemoryView FControl;
  TTerminalProgress FProgress;
  TDocumentSession FSession;
  TSettingsStore FSettings;
};

// The smallest picture scale: a thousand kilometres (the largest drawing)
// still gets a pixel.
constexpr double kMinScale = 1e-6;

// Reads "--scale PX" for a picture.
double ParseScale(const QString& Text) {
  const std::optional<double> scale = ParseNumber(Text);
  if (!scale || !(*scale > 0))
    throw std::runtime_error("--scale 的值必须是正数");
  if (*scale < kMinScale)
    throw std::runtime_error(("--scale " + Text + " 太小：每毫米至少 0.000001 像素").toStdString());
  return *scale;
}

// The options of the route, for every subcommand that writes or counts it.
void AddWiringOptions(TParsedArguments& Args) {
  Args.Option({QStringLiteral("wire-start")}, QStringLiteral("tl|tr|bl|br"))
      .Option({QStringLiteral("port-lamps")}, QStringLiteral("N"))
      .Option({QStringLiteral("inject-every")}, QStringLiteral("N"));
}

TWiringOptions ReadWiringOptions(const TParsedArguments& Args) {
  TWiringOptions options;
  if (Args.IsSet("wire-start")) {
    options.Start = ParseWireStart(Args.Value("wire-start"));
    if (!options.Start)
      throw std::runtime_error(
          "--wire-start 只能是 tl（左上）、tr（右上）、bl（左下）或 br（右下）");
  }
  const auto count = [&Args](const char* Name, std::int64_t Min, const char* Meaning) {
    const std::optional<std::int64_t> value =
        ParseInteger(Args.Value(Name).trimmed(), Min, kMaxPortLamps);
    if (!value)
      throw std::runtime_error(QStringLiteral("--%1 的值必须是%2到%3之间的整数%4")
                                   .arg(QLatin1String(Name))
                                   .arg(Min)
                                   .arg(kMaxPortLamps)
                                   .arg(QString::fromUtf8(Meaning))
                                   .toStdString());
    return value;
  };
  if (Args.IsSet("port-lamps"))
    options.PortLamps = count("port-lamps", 1, "");
  if (Args.IsSet("inject-every"))
    options.InjectEvery = count("inject-every", 0, "（0：不注入）");
  return options;
}

// The options of every subcommand that writes drawings.
void AddOutputOptions(TParsedArguments& Args) {
  Args.Option({QStringLiteral("scale")}, QStringLiteral("PX"))
      .Option({QStringLiteral("true-scale")})
      .Option({QStringLiteral("paper")}, QStringLiteral("plot|a4|a3"))
      .Option({QStringLiteral("mirror")})
      .Option({QStringLiteral("wiring")});
  AddWiringOptions(Args);
}

TOutputOptions ReadOutputOptions(const TParsedArguments& Args) {
  TOutputOptions options;
  if (Args.IsSet("scale"))
    options.PixelsPerMm = ParseScale(Args.Value("scale"));
  options.TrueScale = Args.IsSet("true-scale");
  if (Args.IsSet("paper")) {
    const std::optional<TPaper> paper = PaperFromName(Args.Value("paper"));
    if (!paper)
      throw std::runtime_error("--paper 只能是 plot、a4 或 a3");
    options.Paper = *paper;
  }
  options.Mirror = Args.IsSet("mirror");
  options.Wiring = Args.IsSet("wiring");
  return options;
}

// --- text flow, fonts and artwork ---

// The longest font name --font takes.
constexpr qsizetype kMaxFontNameLength = 255;

// The characters of Text (each once, in order, at most a few) that the font
// file at Path has no glyph for; blanks and line breaks aside. Empty when
// it has them all, or when the file cannot be read as a font here.
QString MissingGlyphs(const QString& Path, const QString& Text) {
  constexpr qsizetype kMostShown = 10;
  const QRawFont font(Path, 12);
  if (!font.isValid())
    return {};
  QString missing;
  qsizetype shown = 0;
  for (const char32_t c : Text.toUcs4()) {
    const QString one = QString::fromUcs4(&c, 1);
    if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control || missing.contains(one) ||
        font.supportsCharacter(static_cast<uint>(c)))
      continue;
    if (++shown > kMostShown)
      return missing + QStringLiteral("…");
    missing += one;
  }
  return missing;
}

// A millimetre option that may be negative; Value when not given.
double ParseMillimetres(const TParsedArguments& Args, const char* Name, double Value) {
  if (!Args.IsSet(Name))
    return Value;
  const std::optional<double> number = ParseNumber(Args.Value(Name));
  if (!number)
    throw std::runtime_error(
        QStringLiteral("--%1 的值必须是数字（毫米）").arg(QLatin1String(Name)).toStdString());
  return *number;
}

// The options that place boxes: direction and spacing.
void AddFlowOptions(TParsedArguments& Args) {
  Args.Option({QStringLiteral("vertical")})
      .Option({QStringLiteral("letter-spacing")}, QStringLiteral("MM"))
      .Option({QStringLiteral("line-spacing")}, QStringLiteral("MM"))
      .Option({QStringLiteral("no-proportional")});
}

TTextFlow ReadFlowOptions(const TParsedArguments& Args) {
  TTextFlow flow;
  if (Args.IsSet("vertical"))
    flow.Direction = TTextDirection::Vertical;
  flow.LetterSpacing = ParseMillimetres(Args, "letter-spacing", 0);
  flow.LineSpacing = ParseMillimetres(Args, "line-spacing", 0);
  // Letters and digits at their own width, unless every character is to
  // take a full box.
  flow.Proportional = !Args.IsSet("no-proportional");
  return flow;
}

// The options that import artwork.
void AddArtworkOptions(TParsedArguments& Args) {
  for (const char* kind : {"svg", "image", "dxf"}) {
    const QString name = QLatin1String(kind);
    Args.Option({name}, QStringLiteral("FILE"))
        .Option({name + QStringLiteral("-height")}, QStringLiteral("MM"))
        .Option({name + QStringLiteral("-width")}, QStringLiteral("MM"));
  }
  Args.Option({QStringLiteral("threshold")}, QStringLiteral("0-255"))
      .Option({QStringLiteral("invert")})
      .Option({QStringLiteral("despeckle")}, QStringLiteral("PX"))
      .Option({QStringLiteral("corners")}, QStringLiteral("A"))
      .Option({QStringLiteral("no-optimize-curves")});
}

// How every artwork of one kind (svg, image, dxf) is sized: the height or
// width asked, or its own size.
TArtworkRequest ReadArtworkSize(const TParsedArguments& Args, const QString& Kind) {
  const QByteArray height = (Kind + QStringLiteral("-height")).toLatin1();
  const QByteArray width = (Kind + QStringLiteral("-width")).toLatin1();
  if (Args.IsSet(height.constData()) && Args.IsSet(width.constData()))
    throw std::runtime_error(
        QStringLiteral("--%1 和 --%2 只能给一个").arg(height, width).toStdString());
  TArtworkRequest size;
  for (const QByteArray& name : {height, width}) {
    if (!Args.IsSet(name.constData()))
      continue;
    const std::optional<double> number = ParseNumber(Args.Value(name.constData()));
    if (!number || !(*number > 0))
      throw std::runtime_error(
          QStringLiteral("--%1 的值必须是正数（毫米）").arg(name).toStdString());
    size.Fit = name == height ? TArtworkFit::Height : TArtworkFit::Width;
    size.Size = *number;
  }
  return size;
}

// How pictures are traced: --threshold, --invert, --despeckle, --corners,
// --no-optimize-curves.
TTraceOptions ReadTraceOptions(const TParsedArguments& Args) {
  TTraceOptions trace;
  const auto whole = [&Args](const char* Name, int Low, int High, const char* Range) {
    const std::optional<double> number = ParseNumber(Args.Value(Name));
    if (!number || *number != std::floor(*number) || *number < Low || *number > High)
      throw std::runtime_error(QStringLiteral("--%1 的值必须是 %2 的整数")
                                   .arg(QLatin1String(Name), QString::fromUtf8(Range))
                                   .toStdString());
    return static_cast<int>(*number);
  };
  if (Args.IsSet("threshold"))
    trace.Threshold = whole("threshold", 0, 255, "0–255");
  trace.Invert = Args.IsSet("invert");
  if (Args.IsSet("despeckle"))
    trace.Despeckle = whole("despeckle", 0, 1'000'000, "0–1000000");
  if (Args.IsSet("corners")) {
    const std::optional<double> number = ParseNumber(Args.Value("corners"));
    if (!number || *number < 0 || *number > 1.34)
      throw std::runtime_error("--corners 的值必须在 0 到 1.34 之间（0 全为尖角，1.34 全为圆滑）");
    trace.Corners = *number;
  }
  trace.OptimizeCurves = !Args.IsSet("no-optimize-curves");
  return trace;
}

// One artwork to import: its file and how it is read.
struct TArtworkInput {
  QString Path;
  TArtworkRequest Request;
};

bool IsArtworkOption(const QString& Name) {
  return Name == QLatin1String("svg") || Name == QLatin1String("image") ||
         Name == QLatin1String("dxf");
}

// Every --svg, --image and --dxf in the order given.
std::vector<TArtworkInput> ReadArtworkInputs(const TParsedArguments& Args) {
  const TTraceOptions trace = ReadTraceOptions(Args);
  std::vector<TArtworkInput> inputs;
  std::map<QString, qsizetype> next;
  for (const QString& name : Args.Names()) {
    if (!IsArtworkOption(name))
      continue;
    const QStringList paths = Args.Values(name.toLatin1().constData());
    qsizetype& at = next[name];
    if (at >= paths.size())
      continue;
    TArtworkRequest request = ReadArtworkSize(Args, name);
    request.Kind = name == QLatin1String("image") ? TArtworkKind::Picture
                   : name == QLatin1String("dxf") ? TArtworkKind::Drawing
                                                  : TArtworkKind::Svg;
    request.Trace = trace;
    inputs.push_back({paths[at++], request});
  }
  return inputs;
}

QStringList ArtworkPaths(const std::vector<TArtworkInput>& Inputs) {
  QStringList paths;
  for (const TArtworkInput& input : Inputs)
    paths.append(input.Path);
  return paths;
}

// Imports one artwork file, telling what it skipped.
void ImportArtwork(TDocumentSession& Session, const TArtworkInput& Input) {
  if (const QString skipped = Session.ImportArtwork(Input.Path, Input.Request); !skipped.isEmpty())
    PrintError(QStringLiteral("“%1”：").arg(Input.Path) + skipped);
}

// --- layout ---

// Whether thin parts get lamps: --thin-parts fill|skip when given, else the
// settings file's FillThinParts (Settings may be null to check the option
// only).
bool FillThinParts(const std::optional<QString>& Option, const TSettingsStore* Settings) {
  if (!Option)
    return Settings == nullptr ||
           Settings->ReadBool(QStringLiteral("system"), QStringLiteral("FillThinParts"),
                              kFirstUseFillThinParts);
  if (*Option == QLatin1String("fill"))
    return true;
  if (*Option == QLatin1String("skip"))
    return false;
  throw std::runtime_error("--thin-parts 只能是 fill（细笔画补灯）或 skip（不补灯）");
}

int RunLayout(const QStringList& ArgList) {
  TParsedArguments args;
  args.Option({QStringLiteral("text")}, QStringLiteral("TEXT"))
      .Option({QStringLiteral("add")}, QStringLiteral("TEXT"))
      .Option({QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("OUT"))
      .Option({QStringLiteral("font")}, QStringLiteral("FAMILY"))
      .Option({QStringLiteral("bold")})
      .Option({QStringLiteral("no-bold")})
      .Option({QStringLiteral("width")}, QStringLiteral("MM"))
      .Option({QStringLiteral("height")}, QStringLiteral("MM"))
      .Option({QStringLiteral("diameter")}, QStringLiteral("MM"))
      .Option({QStringLiteral("gap-h")}, QStringLiteral("MM"))
      .Option({QStringLiteral("gap-v")}, QStringLiteral("MM"))
      .Option({QStringLiteral("border")}, QStringLiteral("0|1"))
      .Option({QStringLiteral("line")}, QStringLiteral("TEXT"))
      .Option({QStringLiteral("font-file")}, QStringLiteral("FILE"))
      .Option({QStringLiteral("thin-parts")}, QStringLiteral("fill|skip"));
  AddFlowOptions(args);
  AddArtworkOptions(args);
  AddOutputOptions(args);
  args.Parse(ArgList);
  if (!args.Positional().isEmpty())
    ExtraArgument(args.Positional().first());
  if (!args.IsSet("text") && !args.IsSet("line"))
    throw TUsageError("layout 需要 --text TEXT 或 --line TEXT");
  const QStringList outputs = args.Values("o");
  if (outputs.isEmpty())
    throw TUsageError("layout 需要 -o OUT");

  // The new-text dialog's checks, in its order and with its messages. An
  // option not given keeps its first-use value, and so does the margin,
  // which is no option.
  // Inputs are checked before any work, and no output may replace one.
  const std::vector<TArtworkInput> artworks = ReadArtworkInputs(args);
  QStringList inputs = ArtworkPaths(artworks);
  if (args.IsSet("font-file"))
    inputs.append(args.Value("font-file"));
  for (const QString& input : inputs)
    CheckRegularInput(input);
  RefuseOverwritingInputs(outputs, inputs);

  TNewTextParams params;
  // The lines of --text (with \n escapes), then one per --line.
  QStringList lines;
  if (args.IsSet("text"))
    lines.append(UnescapeLineBreaks(args.Value("text")));
  lines.append(args.Values("line"));
  params.Text = lines.join(QLatin1Char('\n'));
  params.Flow = ReadFlowOptions(args);
  const auto readNumber = [&args, &params](TLayoutField Field) -> std::optional<double> {
    const auto given = [&args](const char* Name, double Default) -> std::optional<double> {
      return args.IsSet(Name) ? ParseNumber(args.Value(Name)) : Default;
    };
    switch (Field) {
      case TLayoutField::IntervalV:
        return given("gap-v", params.IntervalV);
      case TLayoutField::IntervalH:
        return given("gap-h", params.IntervalH);
      case TLayoutField::Diameter:
        return given("diameter", params.Diameter);
      case TLayoutField::WordHeight:
        return given("height", params.WordHeight);
      case TLayoutField::WordWidth:
        return given("width", params.WordWidth);
      case TLayoutField::Margin:
      case TLayoutField::Text:
        break;
    }
    return params.Margin;
  };
  if (const std::optional<TLayoutProblem> problem = ReadLayoutParameters(readNumber, params))
    throw std::runtime_error(problem->Message.toStdString());
  const QString border = args.IsSet("border") ? args.Value("border") : QStringLiteral("0");
  if (border == QLatin1String("0"))
    params.BorderType = 0;
  else if (border == QLatin1String("1"))
    params.BorderType = 1;
  else
    throw std::runtime_error("--border 只能是 0（多段线）或 1（样条曲线）");
  if (args.IsSet("font")) {
    if (args.Value("font").trimmed().isEmpty())
      throw std::runtime_error("--font 的字体名称不能为空");
    // No font has a longer name; the project file could not hold one much
    // longer whole.
    if (args.Value("font").size() > kMaxFontNameLength)
      throw std::runtime_error(QStringLiteral("--font 的字体名称过长：有 %1 个字符，最多 %2 个")
                                   .arg(args.Value("font").size())
                                   .arg(kMaxFontNameLength)
                                   .toStdString());
    params.Font.SetName(args.Value("font"));
  }
  params.Font.SetBold(args.LastOf("bold", "no-bold").value_or(kFirstUseBold));
  // The file's family, unless --font names another one it holds.
  if (args.IsSet("font-file")) {
    const QString family = LoadFontFile(args.Value("font-file"));
    if (!args.IsSet("font"))
      params.Font.SetName(family);
    // A file without the text's glyphs would silently draw in a fallback
    // font.
    if (params.Font.Name() == family)
      if (const QString missing = MissingGlyphs(args.Value("font-file"), params.Text);
          !missing.isEmpty())
        PrintError(QStringLiteral("字体文件“%1”中没有“%2”的字形，这些字符将用其他字体绘制")
                       .arg(args.Value("font-file"), missing));
  }
  // A family nobody has draws with Qt's fallback: say which, as the
  // window's font field does. The project keeps the name given, so a
  // machine that has it draws with it.
  if (args.IsSet("font") && !HasLineBreak(params.Font.Name()) &&
      !QFontDatabase::hasFamily(params.Font.Name()) &&
      QFont::substitutes(params.Font.Name()).isEmpty())
    PrintError(QStringLiteral("没有名为“%1”的字体，将用“%2”绘制")
                   .arg(params.Font.Name(), QFontInfo(params.Font.ToQFont()).family()));
  const TOutputOptions output = ReadOutputOptions(args);
  RefuseUnfittingOptions(outputs, output.TrueScale);
  const TWiringOptions wiring = ReadWiringOptions(args);

  const std::optional<QString> thinParts =
      args.IsSet("thin-parts") ? std::optional<QString>(args.Value("thin-parts")) : std::nullopt;
  if (thinParts)
    FillThinParts(thinParts, nullptr);  // a bad value is refused before any work

  TCliDocument document(args.Common(), wiring);
  params.FillThinParts = FillThinParts(thinParts, &document.Settings());
  // Characters no font can draw are skipped, said, and no failure.
  const auto sayskipped = [&document] {
    if (const QString skipped = document.Session().SkippedMessage(); !skipped.isEmpty())
      PrintError(skipped);
    if (const QString warning = document.Session().LayoutWarning; !warning.isEmpty())
      PrintError(warning);
  };
  document.Session().NewText(params);
  sayskipped();
  // Further text and artwork in the order given.
  const QStringList adds = args.Values("add");
  qsizetype nextAdd = 0;
  std::size_t nextArtwork = 0;
  for (const QString& name : args.Names()) {
    if (name == QLatin1String("add") && nextAdd < adds.size()) {
      document.Session().AddText(UnescapeLineBreaks(adds[nextAdd++]));
      sayskipped();
    } else if (IsArtworkOption(name) && nextArtwork < artworks.size()) {
      ImportArtwork(document.Session(), artworks[nextArtwork++]);
    }
  }
  for (const QString& path : outputs)
    document.Write(path, output);
  return 0;
}

// --- subcommands on project files ---

// What open, relayout, count, xlsx and render take: project files, the
// common options, outputs and how to draw them.
struct TFileArguments {
  TCommonOptions Common;
  QStringList Files;
  QStringList Outputs;
  TOutputOptions Output;
  // open only: artwork imported after the files, and how its box is placed.
  std::vector<TArtworkInput> Artworks;
  // open only: text added after the files (--add, line breaks as "\n").
  QStringList Adds;
  // --add and the artwork options in the order given.
  QStringList Order;
  // The flow options, when any was given; else the document's flow holds.
  std::optional<TTextFlow> Flow;
  TWiringOptions Wiring;
  std::optional<QString> ThinParts;  // relayout's --thin-parts
  // relayout's --diameter, --gap-h and --gap-v, each when given.
  std::optional<double> Diameter, GapH, GapV;
  bool Night = false;  // render's --night
};

// The options a subcommand takes beside the common ones.
struct TFileOptions {
  bool Outputs = false;    // -o and the drawing options
  bool Artwork = false;    // --svg, --image, --dxf, their options, --add and the flow options
  bool ThinParts = false;  // --thin-parts
  bool LampSize = false;   // --diameter, --gap-h, --gap-v
  bool Night = false;      // --night
};

// A lamp size option in millimetres, when given.
std::optional<double> LampSizeOption(const TParsedArguments& Args, const char* Name) {
  if (!Args.IsSet(Name))
    return std::nullopt;
  return ParseMillimetres(Args, Name, 0);
}

TFileArguments ParseFileArguments(const QStringList& ArgList, const TFileOptions& Takes) {
  TParsedArguments args;
  if (Takes.Outputs) {
    args.Option({QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("OUT"));
    AddOutputOptions(args);
  }
  if (Takes.Artwork) {
    AddArtworkOptions(args);
    AddFlowOptions(args);
    args.Option({QStringLiteral("add")}, QStringLiteral("TEXT"));
  }
  if (Takes.ThinParts)
    args.Option({QStringLiteral("thin-parts")}, QStringLiteral("fill|skip"));
  if (Takes.LampSize)
    args.Option({QStringLiteral("diameter")}, QStringLiteral("MM"))
        .Option({QStringLiteral("gap-h")}, QStringLiteral("MM"))
        .Option({QStringLiteral("gap-v")}, QStringLiteral("MM"));
  if (Takes.Night)
    args.Option({QStringLiteral("night")});
  args.Parse(ArgList);
  TFileArguments parsed;
  parsed.Common = args.Common();
  parsed.Night = Takes.Night && args.IsSet("night");
  if (Takes.ThinParts && args.IsSet("thin-parts")) {
    parsed.ThinParts = args.Value("thin-parts");
    FillThinParts(parsed.ThinParts, nullptr);  // a bad value is refused before any work
  }
  parsed.Files = args.Positional();
  if (parsed.Files.isEmpty())
    throw TUsageError("缺少项目文件 FILE.lmd");
  if (Takes.Outputs) {
    parsed.Outputs = args.Values("o");
    if (parsed.Outputs.isEmpty())
      throw TUsageError("缺少 -o OUT");
    parsed.Output = ReadOutputOptions(args);
    RefuseUnfittingOptions(parsed.Outputs, parsed.Output.TrueScale);
    parsed.Wiring = ReadWiringOptions(args);
  }
  if (Takes.Artwork) {
    parsed.Artworks = ReadArtworkInputs(args);
    parsed.Adds = args.Values("add");
    for (const QString& name : args.Names())
      if (name == QLatin1String("add") || IsArtworkOption(name))
        parsed.Order.append(name);
    if (args.IsSet("vertical") || args.IsSet("letter-spacing") || args.IsSet("line-spacing") ||
        args.IsSet("no-proportional"))
      parsed.Flow = ReadFlowOptions(args);
  }
  if (Takes.LampSize) {
    parsed.Diameter = LampSizeOption(args, "diameter");
    parsed.GapH = LampSizeOption(args, "gap-h");
    parsed.GapV = LampSizeOption(args, "gap-v");
  }
  // Every input is checked at once, before any work: a named pipe or a
  // folder would otherwise only fail (or wait) when its turn comes.
  for (const QString& file : parsed.Files + ArtworkPaths(parsed.Artworks))
    CheckRegularInput(file);
  return parsed;
}

// Opens every file in turn, appending as the open command does; a project
// whose font is not installed is said.
void OpenAll(TCliDocument& Document, const QStringList& Files) {
  for (const QString& file : Files) {
    Document.Session().OpenProject(file);
    if (const QString missing = MissingFontWarning(Document.Session().Parameters.FFont.Name());
        !missing.isEmpty())
      PrintError(QStringLiteral("“%1”：").arg(file) + missing);
  }
}

int RunOpen(const QStringList& ArgList) {
  const TFileArguments parsed = ParseFileArguments(ArgList, {.Outputs = true, .Artwork = true});
  RefuseOverwritingInputs(parsed.Outputs, parsed.Files + ArtworkPaths(parsed.Artworks));
  TCliDocument document(parsed.Common, parsed.Wiring);
  OpenAll(document, parsed.Files);
  // The opened document's flow, unless the options name another.
  if (parsed.Flow)
    document.Session().Flow = *parsed.Flow;
  // Text and artwork in the order given, each in the next box of the flow.
  qsizetype nextAdd = 0;
  std::size_t nextArtwork = 0;
  for (const QString& name : parsed.Order) {
    if (name == QLatin1String("add")) {
      document.Session().AddText(UnescapeLineBreaks(parsed.Adds[nextAdd++]));
      if (const QString skipped = document.Session().SkippedMessage(); !skipped.isEmpty())
        PrintError(skipped);
      if (const QString warning = document.Session().LayoutWarning; !warning.isEmpty())
        PrintError(warning);
    } else if (nextArtwork < parsed.Artworks.size()) {
      ImportArtwork(document.Session(), parsed.Artworks[nextArtwork++]);
    }
  }
  for (const QString& output : parsed.Outputs)
    document.Write(output, parsed.Output);
  return 0;
}

int RunRelayout(const QStringList& ArgList) {
  const TFileArguments parsed =
      ParseFileArguments(ArgList, {.Outputs = true, .ThinParts = true, .LampSize = true});
  if (parsed.Files.size() != 1)
    throw TUsageError("relayout 只接受一个项目文件");
  RefuseOverwritingInputs(parsed.Outputs, parsed.Files);
  TCliDocument document(parsed.Common, parsed.Wiring);
  OpenAll(document, parsed.Files);
  // Not in the project file: the option's, else the settings file's.
  document.Session().Parameters.FFillThinParts =
      FillThinParts(parsed.ThinParts, &document.Settings());
  // A lamp size not given stays the project's.
  std::optional<TLampSize> size;
  if (parsed.Diameter || parsed.GapH || parsed.GapV) {
    const TLampSize now = LampSizeOf(document.Session().Parameters);
    size = TLampSize{parsed.Diameter.value_or(now.Diameter), parsed.GapH.value_or(now.GapH),
                     parsed.GapV.value_or(now.GapV)};
  }
  try {
    document.Session().RelayoutAll(size);
  } catch (const std::exception& e) {
    // The layout's own messages name no file.
    throw std::runtime_error(QStringLiteral("项目文件“%1”无法重新布点：%2")
                                 .arg(parsed.Files.first(), QString::fromUtf8(e.what()))
                                 .toStdString());
  }
  if (const QString warning = document.Session().LayoutWarning; !warning.isEmpty())
    PrintError(warning);
  for (const QString& output : parsed.Outputs)
    document.Write(output, parsed.Output);
  return 0;
}

int RunCount(const QStringList& ArgList) {
  const TFileArguments parsed = ParseFileArguments(ArgList, {});
  TCliDocument document(parsed.Common, parsed.Wiring);
  OpenAll(document, parsed.Files);
  PrintLine(stdout, QString::number(document.Session().LampCount()));
  return 0;
}

int RunXlsx(const QStringList& ArgList) {
  const TFileArguments parsed = ParseFileArguments(ArgList, {.Outputs = true});
  RefuseOverwritingInputs(parsed.Outputs, parsed.Files, true);
  TCliDocument document(parsed.Common, parsed.Wiring);
  OpenAll(document, parsed.Files);
  for (const QString& output : parsed.Outputs)
    document.WriteWorkbook(output);
  return 0;
}

int RunRender(const QStringList& ArgList) {
  const TFileArguments parsed = ParseFileArguments(ArgList, {.Outputs = true, .Night = true});
  for (const QString& output : parsed.Outputs) {
    if (!IsDrawingOutput(output))
      throw std::runtime_error(
          ("render 只能输出 .png 或 .svg 图片、.dxf 图纸或 .pdf 图样：" + output).toStdString());
    if (parsed.Night && !HasSuffix(output, "png"))
      throw std::runtime_error(("--night 只能输出 .png 图片：" + output).toStdString());
  }
  RefuseOverwritingInputs(parsed.Outputs, parsed.Files);
  TCliDocument document(parsed.Common, parsed.Wiring);
  OpenAll(document, parsed.Files);
  for (const QString& output : parsed.Outputs) {
    if (!parsed.Night) {
      document.Write(output, parsed.Output);
      continue;
    }
    // The sign lit at night, from the document itself.
    const QImage night =
        PaintNightView(document.Session().Words, document.Session().Parameters.FRealDiameter,
                       parsed.Output.PixelsPerMm);
    WriteFileAtomically(output, [&night, &output](QIODevice& Out) {
      if (!night.save(&Out, "PNG"))
        throw std::runtime_error(("无法写入夜景图片：" + output).toStdString());
    });
    PrintLine(stdout, output);
  }
  return 0;
}

// Reads a power option: a positive number (the load at most 100).
double ParsePowerOption(const TParsedArguments& Args, const char* Name, double Value) {
  if (!Args.IsSet(Name))
    return Value;
  const std::optional<double> number = ParseNumber(Args.Value(Name));
  const bool load = std::strcmp(Name, "supply-load") == 0;
  if (!number || !(*number > 0) || (load && *number > 100))
    throw std::runtime_error(
        QStringLiteral("--%1 的值必须是%2")
            .arg(QLatin1String(Name),
                 load ? QStringLiteral("大于0且不超过100的百分数") : QStringLiteral("正数"))
            .toStdString());
  return *number;
}

int RunStats(const QStringList& ArgList) {
  TParsedArguments args;
  args.Option({QStringLiteral("lamp-watts")}, QStringLiteral("W"))
      .Option({QStringLiteral("supply-watts")}, QStringLiteral("W"))
      .Option({QStringLiteral("supply-load")}, QStringLiteral("P"))
      .Option({QStringLiteral("json")})
      .Option({QStringLiteral("bom")});
  AddWiringOptions(args);
  args.Parse(ArgList);
  const QStringList files = args.Positional();
  if (files.isEmpty())
    throw TUsageError("缺少项目文件 FILE.lmd");
  for (const QString& file : files)
    CheckRegularInput(file);
  const TWiringOptions wiring = ReadWiringOptions(args);
  TCliDocument document(args.Common(), wiring);
  // The settings store's values, each replaced by its option when given.
  TPowerSettings power = ReadPowerSettings(document.Settings());
  power.LampWatts = ParsePowerOption(args, "lamp-watts", power.LampWatts);
  power.SupplyWatts = ParsePowerOption(args, "supply-watts", power.SupplyWatts);
  power.SupplyLoad = ParsePowerOption(args, "supply-load", power.SupplyLoad);
  CheckPowerSettings(power);
  OpenAll(document, files);
  const TLampStats stats = document.Session().Statistics(power);
  if (args.IsSet("bom")) {
    // The bill from the same figures the statistics print.
    const TBillOfMaterials bill =
        BillOfMaterials(stats, document.Session().Parameters.FRealDiameter, power,
                        ReadBomSettings(document.Settings()));
    if (args.IsSet("json"))
      WriteBytes(stdout, BomJson(bill));
    else
      WriteBytes(stdout, TerminalBytes(BomTable(bill), true));
    return 0;
  }
  if (args.IsSet("json")) {
    const QByteArray json = StatsJson(stats);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
  } else {
    WriteBytes(stdout, TerminalBytes(StatsTable(stats, power, document.Session().Wiring), true));
  }
  return 0;
}

// --- the table ---

struct TSubcommand {
  const char* Name;
  const char* Usage;
  int (*Run)(const QStringList& Args);
};

const TSubcommand kSubcommands[] = {
    {"layout",
     "lumidot layout --text TEXT [--font FAMILY] [--bold|--no-bold] [--width "
     "MM]\n"
     "               [--height MM] [--diameter MM] [--gap-h MM] [--gap-v MM]\n"
     "               [--border 0|1] [--font-file FILE] [--line TEXT]...\n"
     "               [--thin-parts fill|skip] [--add TEXT]... [FLOW OPTIONS]\n"
     "               [ARTWORK OPTIONS] [DRAWING OPTIONS] -o OUT...",
     RunLayout},
    {"open",
     "lumidot open FILE.lmd [FILE.lmd]... [--add TEXT]... [FLOW OPTIONS] [ARTWORK OPTIONS]\n"
     "               [DRAWING OPTIONS] -o OUT...",
     RunOpen},
    {"relayout",
     "lumidot relayout FILE.lmd [--diameter MM] [--gap-h MM] [--gap-v MM]\n"
     "               [--thin-parts fill|skip] [DRAWING OPTIONS] -o OUT...",
     RunRelayout},
    {"count", "lumidot count FILE.lmd [FILE.lmd]...", RunCount},
    {"xlsx", "lumidot xlsx FILE.lmd [FILE.lmd]... -o OUT...", RunXlsx},
    {"render", "lumidot render FILE.lmd [FILE.lmd]... [--night] [DRAWING OPTIONS] -o PICTURE...",
     RunRender},
    {"stats",
     "lumidot stats FILE.lmd [FILE.lmd]... [--lamp-watts W] [--supply-watts W]\n"
     "               [--supply-load P] [WIRING OPTIONS] [--bom] [--json]",
     RunStats},
};

// The usage of Only, or of the window and every subcommand.
void PrintUsage(std::FILE* Stream, const TSubcommand* Only = nullptr) {
  if (Only) {
    std::fprintf(Stream, "usage: %s\n", Only->Usage);
  } else {
    std::fputs("usage: lumidot                       (the window)\n", Stream);
    for (const TSubcommand& sub : kSubcommands)
      std::fprintf(Stream, "       %s\n", sub.Usage);
  }
  std::fputs(
      "options of every subcommand: --settings FILE (or "
      "LUMIDOT_SETTINGS), --quiet\n"
      "OUT: a .png or .svg picture of the sheet, a .dxf drawing, a .pdf pattern, a .xlsx\n"
      "     workbook, a .csv lamp list or an .xmodel xLights model of the wiring, or a project\n"
      "     saved as the save command saves\n"
      "DRAWING OPTIONS: --scale PX (pictures), --true-scale (.svg in millimetres),\n"
      "     --paper plot|a4|a3 (.pdf), --mirror (.dxf and .pdf mirrored left to right),\n"
      "     --wiring (the route on the .pdf), and the WIRING OPTIONS\n"
      "WIRING OPTIONS: --wire-start tl|tr|bl|br (the corner each character's chain starts\n"
      "     at), --port-lamps N (lamps per controller port), --inject-every N (lamps between\n"
      "     power injections, 0: none)\n"
      "stats: --supply-load P is the load limit in percent of the supply's rating; --bom prints\n"
      "     the bill of materials (controller ports and unit prices from the settings)\n"
      "TEXT: \\n starts a new line (\\\\ is a backslash); each --line adds a line\n"
      "FLOW OPTIONS: --vertical (columns right to left), --letter-spacing MM, --line-spacing MM,\n"
      "     --no-proportional (letters and digits take full boxes too)\n"
      "ARTWORK OPTIONS: --svg FILE.svg (repeatable; a character in the next box),\n"
      "     --svg-height MM or --svg-width MM (else the drawing's own size);\n"
      "     --image FILE.png|.jpg|.bmp (a picture's dark shapes traced), --image-height MM or\n"
      "     --image-width MM, --threshold 0-255 (else Otsu's level), --invert (light shapes),\n"
      "     --despeckle PX (default 2), --corners A (0-1.34, default 1), --no-optimize-curves;\n"
      "     --dxf FILE.dxf (its closed shapes), --dxf-height MM or --dxf-width MM\n",
      Stream);
}

const TSubcommand* FindSubcommand(const char* Name) {
  for (const TSubcommand& sub : kSubcommands)
    if (std::strcmp(sub.Name, Name) == 0)
      return &sub;
  return nullptr;
}

}  // namespace

int RunCli(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const char* name = argv[1];
  if (std::strcmp(name, "--version") == 0) {
    std::printf("lumidot %s\n", kVersion);
    return 0;
  }
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
      std::strcmp(name, "help") == 0) {
    PrintUsage(stdout);
    return 0;
  }
  const TSubcommand* sub = FindSubcommand(name);
  if (!sub) {
    PrintError(QStringLiteral("未知的子命令 ") + PathFromNative(QByteArray(name)));
    PrintUsage(stderr);
    return 2;
  }
  // "--help" or "-h" among the options: that subcommand's usage, nothing run.
  for (int i = 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage(stdout, sub);
      return 0;
    }
  }

  PrepareHeapForBatchRun();
  // Headless: no subcommand needs a display. Qt sees only the program name,
  // so none of our arguments is taken for one of its own.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtMessages);
  int qtArgc = 1;
  // Fonts need the GUI application; nothing here needs widgets.
  QGuiApplication app(qtArgc, argv);
  InstallFontSubstitutions();

  // Paths reach the files as the bytes given, UTF-8 or not.
  QStringList args;
  for (int i = 2; i < argc; ++i)
    args.append(PathFromNative(QByteArray(argv[i])));
  try {
    return sub->Run(args);
  } catch (const TUsageError& e) {
    PrintError(QString::fromUtf8(e.what()));
    PrintUsage(stderr);
    return 2;
  } catch (const std::bad_alloc&) {
    PrintError(QStringLiteral("内存不足，无法完成；请减少文字或灯管后重试"));
    return 1;
  } catch (const std::exception& e) {
    PrintError(QString::fromUtf8(e.what()));
    return 1;
  } catch (...) {
    PrintError(QStringLiteral("未知错误"));
    return 1;
  }
}

}  // namespace lumidot
