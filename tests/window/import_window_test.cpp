// The window's import of pictures and DXF drawings: 导入图片 asks the size
// and how the picture is traced, showing the black-and-white result, and
// lays the traced logo out as one character; 导入图形 takes a DXF drawing and
// says what it left out.
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <memory>

#include "app_test_support.h"
#include "outline/bitmap_trace.h"
#include "tree_test_support.h"
#include "window/artwork_dialog.h"
#include "window/main_window.h"

namespace lumidot::testing {
namespace {

// Runs the picture and drawing imports in a real window, from the file choice to the finished
// character. OpenPath answers the file dialog and a queued script works the size dialog, so both
// are set before the command runs. SetUp first lays out 您, which puts the imported logo at row 1
// of the tree and at item 1 of Words.
class ImportWindowTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
    Window->show();
    // Queued before NewText, because the dialog opens inside that call and takes its answer from
    // this list.
    Scripted.DialogScripts.push_back(AcceptText(QStringLiteral("您")));
    Window->NewText();
  }
  void TearDown() override {
    // The window goes first, as it was built on the settings path after the base class had set up.
    Window.reset();
    TAppTest::TearDown();
  }

  // Declared before Window, so it outlives the window that was built on its Prompts.
  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(ImportWindowTest, PictureTracedAtTheLevelChosenOnTheSlider) {
  // A dark grey bar and a light grey one on white.
  QImage Picture(300, 200, QImage::Format_RGB32);
  Picture.fill(Qt::white);
  QPainter Painter(&Picture);
  Painter.fillRect(20, 20, 260, 60, QColor(40, 40, 40));
  Painter.fillRect(20, 120, 260, 60, QColor(180, 180, 180));
  // The painter has to let go of the image before it is saved and read again.
  Painter.end();
  ASSERT_TRUE(Picture.save(TempPath("bars.png")));
  Scripted.OpenPath = TempPath("bars.png");
  int Otsu = -1;
  bool Shown = false;
  Scripted.DialogScripts.push_back([&](QDialog& Dialog) {
    auto& Size = static_cast<TArtworkDialog&>(Dialog);
    // Read before anything moves the slider: this is the level the dialog proposes, compared with
    // OtsuLevel below.
    Otsu = Size.SldThreshold->value();
    Size.ChkInvert->setChecked(true);
    Size.ChkInvert->setChecked(false);
    // Both bars count as ink above the light one's level.
    Size.SldThreshold->setValue(200);
    Shown = !Size.LblPreview->pixmap().isNull();
    Size.RadHeight->setChecked(true);
    Size.EdtSize->setText("500");
    return static_cast<int>(Size.CheckAndAccept() ? QDialog::Accepted : QDialog::Rejected);
  });
  Window->ImportPicture();
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  EXPECT_EQ(Otsu, OtsuLevel(Picture, false));
  EXPECT_TRUE(Shown);
  ASSERT_EQ(Window->Tree().rowCount(), 2);
  EXPECT_EQ(TreeNode(Window->Tree(), {1}).data().toString(), "bars.png");
  const TCharacter& Logo = *Window->Session().Words.Items(1);
  // The greys 40 and 180 both lie under the level of 200, so the two separate bars become two
  // strokes.
  EXPECT_EQ(Logo.FStrokes.Count(), 2);
  EXPECT_DOUBLE_EQ(Logo.FRealBound.Height, 500);
  Window->Session().Undo();
  EXPECT_EQ(Window->Tree().rowCount(), 1);
}

TEST_F(ImportWindowTest, DrawingsComeInThroughImportArtwork) {
  QFile Drawing(TempPath("plate.dxf"));
  ASSERT_TRUE(Drawing.open(QIODevice::WriteOnly));
  // A closed outline of four corners on layer CUT, (0,0) to (80,40), and a TEXT on layer NOTE that
  // cannot become an outline.
  Drawing.write(
      "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nCUT\n90\n4\n70\n1\n10\n0\n20\n0\n10\n80\n20\n0\n"
      "10\n80\n20\n40\n10\n0\n20\n40\n0\nTEXT\n8\nNOTE\n10\n0\n20\n50\n1\nA\n0\nENDSEC\n0\nEOF\n");
  Drawing.close();
  Scripted.OpenPath = TempPath("plate.dxf");
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    auto& Size = static_cast<TArtworkDialog&>(Dialog);
    EXPECT_EQ(Size.SldThreshold, nullptr);  // nothing to trace
    Size.RadOwnSize->setChecked(true);
    return static_cast<int>(Size.CheckAndAccept() ? QDialog::Accepted : QDialog::Rejected);
  });
  Window->ImportArtwork();
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  EXPECT_TRUE(Scripted.Filters.back().contains("*.dxf"));
  ASSERT_EQ(Window->Tree().rowCount(), 2);
  EXPECT_EQ(TreeNode(Window->Tree(), {1}).data().toString(), "plate.dxf");
  // At its own size the drawing is not scaled: x runs from 0 to 80.
  EXPECT_DOUBLE_EQ(Window->Session().Words.Items(1)->FRealBound.Width, 80);
  ASSERT_EQ(Scripted.Messages.size(), 1);
  EXPECT_TRUE(Scripted.Messages[0].contains("TEXT（图层 NOTE"))
      << Scripted.Messages[0].toStdString();
}

}  // namespace
}  // namespace lumidot::testing
