// The command line: lumidot SUBCOMMAND [OPTIONS]. Every subcommand is one
// row of kSubcommands (its name, its usage and the function that runs it);
// the options every subcommand takes, the headless application, the
// document session and the outputs are shared here.
#include "app/cli.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/document_session.h"
#include "app/ini_file_mgr.h"
#include "app/terminal_progress.h"
#include "outline/glyph_outlines.h"
#include "surface/sheet_picture.h"
#include "surface/vgctrl.h"

namespace lumidot {

namespace {

constexpr const char* kVersion = "0.1.0";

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

void PrintError(const QString& Message) {
  const QByteArray text = (QStringLiteral("lumidot: ") + Message + QLatin1Char('\n')).toUtf8();
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}

void PrintLine(std::FILE* Stream, const QString& Line) {
  const QByteArray text = (Line + QLatin1Char('\n')).toUtf8();
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), Stream);
}

// The arguments after the subcommand, one at a time; "--name=value" counts
// as the option followed by its value.
class TArguments {
 public:
  explicit TArguments(QStringList Args) : FArgs(std::move(Args)) {}

  bool AtEnd() const { return FIndex >= FArgs.size() && !FInlineValue; }

  QString Next() {
    if (FInlineValue)
      throw TUsageError(("选项 " + FOption + " 不带值").toStdString());
    QString arg = FArgs[FIndex++];
    FOption = arg;
    const qsizetype equals = arg.indexOf(QLatin1Char('='));
    if (arg.startsWith(QLatin1String("--")) && equals > 2) {
      FOption = arg.left(equals);
      FInlineValue = arg.mid(equals + 1);
    }
    return FOption;
  }

  // The value of the option just read.
  QString Value() {
    if (FInlineValue) {
      QString value = *FInlineValue;
      FInlineValue.reset();
      return value;
    }
    if (FIndex >= FArgs.size())
      throw TUsageError(("选项 " + FOption + " 缺少值").toStdString());
    return FArgs[FIndex++];
  }

 private:
  QStringList FArgs;
  qsizetype FIndex = 0;
  QString FOption;
  std::optional<QString> FInlineValue;
};

// What every subcommand takes.
struct TCommonOptions {
  QString Settings;
  bool Quiet = false;
};

// Takes Arg when it is an option every subcommand knows.
bool TakeCommonOption(const QString& Arg, TArguments& Args, TCommonOptions& Options) {
  if (Arg == QLatin1String("--settings")) {
    Options.Settings = Args.Value();
    if (Options.Settings.isEmpty())
      throw TUsageError("选项 --settings 缺少文件名");
    return true;
  }
  if (Arg == QLatin1String("--quiet")) {
    Options.Quiet = true;
    return true;
  }
  return false;
}

[[noreturn]] void UnknownArgument(const QString& Arg) {
  if (Arg.startsWith(QLatin1Char('-')))
    throw TUsageError(("未知选项 " + Arg).toStdString());
  throw TUsageError(("多余的参数 " + Arg).toStdString());
}

// A decimal number with a point as separator (an exponent is allowed), and
// finite; otherwise Message.
double ParseNumber(const QString& Text, const char* Message) {
  const QByteArray bytes = Text.trimmed().toUtf8();
  const char* first = bytes.constData();
  const char* last = first + bytes.size();
  if (first != last && *first == '+')
    ++first;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last || !std::isfinite(value))
    throw std::runtime_error(Message);
  return value;
}

// A .png or .svg path gets a picture of the sheet; any other is a project.
bool IsPicture(const QString& Path) {
  const QString suffix = QFileInfo(Path).suffix().toLower();
  return suffix == QLatin1String("png") || suffix == QLatin1String("svg");
}

// The document a subcommand works on, with the surface, the tree and the
// progress display the window would have; nothing is shown.
class TCliDocument {
 public:
  explicit TCliDocument(const TCommonOptions& Options)
      : FProgress(stderr, !Options.Quiet), FSession(FControl, FTree, FProgress) {
    SelectSettingsFile(Options.Settings);
  }

  TDocumentSession& Session() { return FSession; }

  // Writes one output as a picture (PixelsPerMm 0 fits it) or as a project
  // the way the save command saves, and prints every path written.
  void Write(const QString& Path, double PixelsPerMm) {
    if (IsPicture(Path)) {
      SaveSheetPicture(FSession.Sheet(), Path, PixelsPerMm);
      PrintLine(stdout, Path);
      return;
    }
    const QStringList written = FSession.SaveProject(Path);
    // The save command writes nothing for an empty project name; here that
    // must not pass for success.
    if (written.isEmpty())
      throw std::runtime_error(("项目名称为空，没有保存：" + Path).toStdString());
    for (const QString& path : written)
      PrintLine(stdout, path);
  }

 private:
  Tvgctrl FControl;
  QStandardItemModel FTree;
  TTerminalProgress FProgress;
  TDocumentSession FSession;
};

// Reads "--scale PX" for a picture.
double ParseScale(const QString& Text) {
  const double scale = ParseNumber(Text, "--scale 的值必须是正数");
  if (!(scale > 0))
    throw std::runtime_error("--scale 的值必须是正数");
  return scale;
}

// --- layout ---

int RunLayout(const QStringList& ArgList) {
  TArguments args(ArgList);
  TCommonOptions common;
  std::optional<QString> text;
  QStringList adds;
  QStringList outputs;
  QString family = QStringLiteral("宋体");
  bool bold = true;
  QString width = QStringLiteral("1000");
  QString height = QStringLiteral("1000");
  QString diameter = QStringLiteral("26");
  QString gapH = QStringLiteral("12");
  QString gapV = QStringLiteral("12");
  QString border = QStringLiteral("0");
  QString scale;
  while (!args.AtEnd()) {
    const QString arg = args.Next();
    if (TakeCommonOption(arg, args, common))
      continue;
    if (arg == QLatin1String("--text"))
      text = args.Value();
    else if (arg == QLatin1String("--add"))
      adds.append(args.Value());
    else if (arg == QLatin1String("-o") || arg == QLatin1String("--output"))
      outputs.append(args.Value());
    else if (arg == QLatin1String("--font"))
      family = args.Value();
    else if (arg == QLatin1String("--bold"))
      bold = true;
    else if (arg == QLatin1String("--no-bold"))
      bold = false;
    else if (arg == QLatin1String("--width"))
      width = args.Value();
    else if (arg == QLatin1String("--height"))
      height = args.Value();
    else if (arg == QLatin1String("--diameter"))
      diameter = args.Value();
    else if (arg == QLatin1String("--gap-h"))
      gapH = args.Value();
    else if (arg == QLatin1String("--gap-v"))
      gapV = args.Value();
    else if (arg == QLatin1String("--border"))
      border = args.Value();
    else if (arg == QLatin1String("--scale"))
      scale = args.Value();
    else
      UnknownArgument(arg);
  }
  if (!text)
    throw TUsageError("layout 需要 --text TEXT");
  if (outputs.isEmpty())
    throw TUsageError("layout 需要 -o OUT");

  // The new-text dialog's checks, in its order and with its messages; the
  // margin is not an option and keeps its first-use value.
  TNewTextParams params;
  params.Text = *text;
  params.IntervalV = ParseNumber(gapV, "灯管垂直距离中输入了非法数字");
  params.IntervalH = ParseNumber(gapH, "灯管水平距离中输入了非法数字");
  params.Diameter = ParseNumber(diameter, "灯管直径中输入了非法数字");
  params.WordHeight = ParseNumber(height, "字高输入了非法数字");
  params.WordWidth = ParseNumber(width, "字宽中输入了非法数字");
  params.Margin = 1.0;
  params.UseMargin = false;
  if (params.Diameter < params.Margin)
    throw std::runtime_error("边距过大！");
  if (border == QLatin1String("0"))
    params.BorderType = 0;
  else if (border == QLatin1String("1"))
    params.BorderType = 1;
  else
    throw std::runtime_error("--border 只能是 0（多段线）或 1（样条曲线）");
  if (family.trimmed().isEmpty())
    throw std::runtime_error("--font 的字体名称不能为空");
  // The new-text dialog's font: 宋体, bold, 56 pixels (42 points).
  params.Font.SetName(family);
  params.Font.SetHeight(-56);
  params.Font.SetBold(bold);
  const double pixelsPerMm = scale.isEmpty() ? 0 : ParseScale(scale);

  TCliDocument document(common);
  document.Session().NewText(params);
  for (const QString& add : adds)
    document.Session().AddText(add);
  for (const QString& output : outputs)
    document.Write(output, pixelsPerMm);
  return 0;
}

// --- subcommands on project files ---

// What open, relayout, count, xlsx and render take: project files, the
// common options, outputs and a picture scale.
struct TFileArguments {
  TCommonOptions Common;
  QStringList Files;
  QStringList Outputs;
  double PixelsPerMm = 0;
};

TFileArguments ParseFileArguments(const QStringList& ArgList, bool TakesOutputs) {
  TArguments args(ArgList);
  TFileArguments parsed;
  while (!args.AtEnd()) {
    const QString arg = args.Next();
    if (TakeCommonOption(arg, args, parsed.Common))
      continue;
    if (TakesOutputs && (arg == QLatin1String("-o") || arg == QLatin1String("--output")))
      parsed.Outputs.append(args.Value());
    else if (TakesOutputs && arg == QLatin1String("--scale"))
      parsed.PixelsPerMm = ParseScale(args.Value());
    else if (arg.startsWith(QLatin1Char('-')))
      UnknownArgument(arg);
    else
      parsed.Files.append(arg);
  }
  if (parsed.Files.isEmpty())
    throw TUsageError("缺少项目文件 FILE.lmd");
  if (TakesOutputs && parsed.Outputs.isEmpty())
    throw TUsageError("缺少 -o OUT");
  return parsed;
}

// Opens every file in turn, appending as the open command does.
void OpenAll(TCliDocument& Document, const QStringList& Files) {
  for (const QString& file : Files)
    Document.Session().OpenProject(file);
}

int RunOpen(const QStringList& ArgList) {
  const TFileArguments parsed = ParseFileArguments(ArgList, true);
  TCliDocument document(parsed.Common);
  OpenAll(document, parsed.Files);
  for (const QString& output : parsed.Outputs)
    document.Write(output, parsed.PixelsPerMm);
  return 0;
}

int RunRelayout(const QStringList& ArgList) {
  const TFileArguments parsed = ParseFileArguments(ArgList, true);
  if (parsed.Files.size() != 1)
    throw TUsageError("relayout 只接受一个项目文件");
  TCliDocument document(parsed.Common);
  OpenAll(document, parsed.Files);
  document.Session().RelayoutAll();
  for (const QString& output : parsed.Outputs)
    document.Write(output, parsed.PixelsPerMm);
  return 0;
}

int RunCount(const QStringList& ArgList) {
  const TFileArguments parsed = ParseFileArguments(ArgList, false);
  TCliDocument document(parsed.Common);
  OpenAll(document, parsed.Files);
  PrintLine(stdout, QString::number(document.Session().LampCount()));
  return 0;
}

int RunXlsx(const QStringList& ArgList) {
  const TFileArguments parsed = ParseFileArguments(ArgList, true);
  TCliDocument document(parsed.Common);
  OpenAll(document, parsed.Files);
  for (const QString& output : parsed.Outputs) {
    const TCellExport exported = document.Session().ExportCells(output);
    if (exported.Skipped > 0)
      PrintLine(
          stderr,
          QStringLiteral("lumidot: 有%1个灯管不在表格范围内，未导出。").arg(exported.Skipped));
    PrintLine(stdout, exported.Path);
  }
  return 0;
}

int RunRender(const QStringList& ArgList) {
  const TFileArguments parsed = ParseFileArguments(ArgList, true);
  for (const QString& output : parsed.Outputs)
    if (!IsPicture(output))
      throw std::runtime_error(("render 只能输出 .png 或 .svg 图片：" + output).toStdString());
  TCliDocument document(parsed.Common);
  OpenAll(document, parsed.Files);
  for (const QString& output : parsed.Outputs)
    document.Write(output, parsed.PixelsPerMm);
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
     "               [--border 0|1] [--add TEXT]... [--scale PX] -o OUT...",
     RunLayout},
    {"open", "lumidot open FILE.lmd [FILE.lmd]... [--scale PX] -o OUT...", RunOpen},
    {"relayout", "lumidot relayout FILE.lmd [--scale PX] -o OUT...", RunRelayout},
    {"count", "lumidot count FILE.lmd [FILE.lmd]...", RunCount},
    {"xlsx", "lumidot xlsx FILE.lmd [FILE.lmd]... -o OUT...", RunXlsx},
    {"render", "lumidot render FILE.lmd [FILE.lmd]... [--scale PX] -o PICTURE...", RunRender},
};

void PrintUsage(std::FILE* Stream) {
  std::fputs("usage: lumidot                       (the window)\n", Stream);
  for (const TSubcommand& sub : kSubcommands)
    std::fprintf(Stream, "       %s\n", sub.Usage);
  std::fputs(
      "options of every subcommand: --settings FILE (or "
      "LUMIDOT_SETTINGS), --quiet\n"
      "OUT: a .png or .svg picture of the sheet, or a project saved as the save command "
      "saves\n",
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
    PrintError(QStringLiteral("未知的子命令 ") + QString::fromLocal8Bit(name));
    PrintUsage(stderr);
    return 2;
  }

  // Headless: no subcommand needs a display. Qt sees only the program name,
  // so none of our arguments is taken for one of its own.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtMessages);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  InstallFontSubstitutions();

  QStringList args;
  for (int i = 2; i < argc; ++i)
    args.append(QString::fromLocal8Bit(argv[i]));
  try {
    return sub->Run(args);
  } catch (const TUsageError& e) {
    PrintError(QString::fromUtf8(e.what()));
    PrintUsage(stderr);
    return 2;
  } catch (const std::exception& e) {
    PrintError(QString::fromUtf8(e.what()));
    return 1;
  } catch (...) {
    PrintError(QStringLiteral("未知错误"));
    return 1;
  }
}

}  // namespace lumidot
