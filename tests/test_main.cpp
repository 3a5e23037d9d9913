// Test entry point. Tests of the surface and the layers above get a headless
// widget application; those of the layers below a headless Qt GUI
// application (fonts and images need one) and no widgets; the plain
// geometry gets none. Every test program runs in the C locale, whatever the
// machine's. A test that needs a real display and window manager runs the
// program again under them with LUMIDOT_TEST_DISPLAY set; that run uses the
// display.
#include <gtest/gtest.h>

#include <clocale>

#if LUMIDOT_TEST_QT == 2
#include <QApplication>
#include <QLocale>
using TTestApplication = QApplication;
#elif LUMIDOT_TEST_QT == 1
#include <QGuiApplication>
#include <QLocale>
using TTestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
#if LUMIDOT_TEST_QT != 0
  qputenv("QT_QPA_PLATFORM",
          qEnvironmentVariableIsSet("LUMIDOT_TEST_DISPLAY") ? "xcb" : "offscreen");
  TTestApplication app(argc, argv);
  // The application object takes the system's locale; the tests do not.
  QLocale::setDefault(QLocale::c());
#endif
  std::setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
