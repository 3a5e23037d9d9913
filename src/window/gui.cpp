// The desktop program: the settings file, the font
// substitutions, the main window and the hidden progress window, then the
// message loop, with Qt's own dialogs in Chinese. An error that escapes any handler is shown in a
// message box and the program goes on.
#include "window/gui.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <exception>

#include "files/text_file.h"
#include "outline/glyph_outlines.h"
#include "settings/settings_arguments.h"
#include "settings/settings_store.h"
#include "window/main_window.h"
#include "window/progress_window.h"

namespace lumidot {

namespace {

// The application's default error handler: commands report their own
// errors; this catches whatever a handler outside them lets escape.
class TApplication final : public QApplication {
 public:
  TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

  bool notify(QObject* Receiver, QEvent* Event) override {
    try {
      return QApplication::notify(Receiver, Event);
    } catch (const std::exception& E) {
      QMessageBox::critical(activeWindow(), QStringLiteral("Lumidot"), QString::fromUtf8(E.what()));
    } catch (...) {
      QMessageBox::critical(activeWindow(), QStringLiteral("Lumidot"), QStringLiteral("未知错误"));
    }
    return false;
  }
};

// A usage error in the window's arguments: the message and the two ways of
// starting the program, on stderr.
void PrintUsageError(const QString& Message) {
  const QByteArray Text =
      (QStringLiteral("lumidot: ") + ReplaceLineBreaks(Message, QLatin1Char(' ')) +
       QStringLiteral("\nusage: lumidot [--settings FILE]        (the window)\n"
                      "       lumidot SUBCOMMAND [OPTIONS]    (lumidot --help lists them)\n"))
          .toUtf8();
  std::fwrite(Text.constData(), 1, static_cast<std::size_t>(Text.size()), stderr);
}

}  // namespace

bool InstallQtTranslations() {
  // The program speaks Chinese whatever the system's language, so Qt's own
  // buttons and dialogs do too.
  auto* Translator = new QTranslator(QCoreApplication::instance());
  if (!Translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete Translator;
    return false;
  }
  return QCoreApplication::installTranslator(Translator);
}

int RunGui(int argc, char** argv) {
  TApplication App(argc, argv);
  App.setApplicationName(QStringLiteral("Lumidot"));
  const TSettingsArguments Arguments = ParseSettingsArguments(App.arguments().mid(1));
  if (!Arguments.Error.isEmpty()) {
    PrintUsageError(Arguments.Error);
    return 2;
  }

  // The font names of the platform the fonts were chosen on; the window
  // owns the settings store and the session its parameters.
  InstallFontSubstitutions();
  InstallQtTranslations();

  TMainWindow Form1(ResolveSettingsPath(Arguments.SettingsFile));
  TProgressWindow Progress(&Form1);
  Form1.SetProgressWindow(&Progress);
  Form1.show();
  const int Code = App.exec();
  Form1.SetProgressWindow(nullptr);
  return Code;
}

}  // namespace lumidot
