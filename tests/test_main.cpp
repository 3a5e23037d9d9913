// Test entry point: a headless application object, so tests of the drawing
// surface, fonts and images can run without a display. A test that needs a
// real display and window manager runs the program again under them with
// LUMIDOT_TEST_DISPLAY set; that run uses the display.
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qEnvironmentVariableIsSet("LUMIDOT_TEST_DISPLAY") ? "xcb" : "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
