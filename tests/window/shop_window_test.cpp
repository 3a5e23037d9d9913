// The statistics window and the export command's drawings, driven through
// the main window with the dialogs answered by the test.
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <memory>

#include "app_test_support.h"
#include "window/main_window.h"
#include "window/new_text_dialog.h"
#include "window/shop_export_dialog.h"
#include "window/stats_dialog.h"

namespace lumidot::testing {
namespace {

// Each test starts with a document of one character, made by running the new-text command itself.
// DialogScripts works as a queue: a dialog that the window opens takes the next script, which sets
// its fields and returns the result it closes with.
class ShopWindowTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
    Window->show();
    // The script has to be queued before the command runs, because the dialog opens and closes
    // inside that call.
    Scripted.DialogScripts.push_back([](QDialog& Dialog) {
      static_cast<TNewTextDialog&>(Dialog).EdtText->setPlainText(QStringLiteral("您"));
      return QDialog::Accepted;
    });
    Window->NewText();
  }
  void TearDown() override {
    // The window goes first, in the reverse order of SetUp, while the environment it was built in
    // still stands.
    Window.reset();
    TAppTest::TearDown();
  }

  // Declared before Window and so destroyed after it, because the window is given its prompts.
  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(ShopWindowTest, StatsWindowRecomputesAndKeepsItsSettings) {
  const qint64 Lamps = Window->Session().LampCount();
  // Even 51 lamps at 0.72 W draw 36.72 W, more than one 30 W supply can give, so a smaller supply
  // has a visible effect on the count.
  ASSERT_GT(Lamps, 50);
  int SuppliesAt60 = 0, SuppliesAt30 = 0;
  // The script runs inside trigger below, so it may capture locals by reference and leave its
  // counts in them.
  Scripted.DialogScripts.push_back([&](QDialog& Dialog) {
    auto& Stats = dynamic_cast<TStatsDialog&>(Dialog);
    EXPECT_EQ(Stats.EdtLampWatts->value(), 0.72);    // first use
    EXPECT_EQ(Stats.GridCharacters->rowCount(), 2);  // the character and the total
    // Row 1 is the total; with a single character it must equal the lamp count of the whole
    // document.
    EXPECT_EQ(Stats.GridCharacters->item(1, 2)->text().toLongLong(), Lamps);
    SuppliesAt60 = Stats.GridSupplies->rowCount();
    Stats.EdtSupplyWatts->setValue(30);
    // The row count is read straight after the change, so the tables must be recomputed at once,
    // without a button.
    SuppliesAt30 = Stats.GridSupplies->rowCount();
    Stats.EdtLampWatts->setValue(50);  // one lamp beyond a supply: said, no table
    EXPECT_EQ(Stats.LblMessage->text(), "一个灯管的功率超过了电源允许的负载");
    EXPECT_EQ(Stats.GridSupplies->rowCount(), 0);
    // Going back to 0.72 leaves a valid value to be stored. The window is then closed as rejected,
    // and its settings must be kept all the same.
    Stats.EdtLampWatts->setValue(0.72);
    return QDialog::Rejected;
  });
  Window->ActStats->trigger();
  EXPECT_GT(SuppliesAt30, SuppliesAt60);
  EXPECT_EQ(Setting("SupplyWatts"), "30");
  EXPECT_EQ(Setting("LampWatts"), "0.72");
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
}

TEST_F(ShopWindowTest, ExportWritesDrawingsByTheChosenType) {
  // The ending of the path decides the drawing type, and with it which choices the dialog offers.
  Scripted.SavePath = TempPath("sign.pdf");
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    auto& Choices = dynamic_cast<TShopExportDialog&>(Dialog);
    EXPECT_TRUE(Choices.RbPlot->isChecked());
    EXPECT_TRUE(Choices.RbA4->isVisible());
    Choices.RbA4->setChecked(true);
    Choices.ChkMirror->setChecked(true);
    return QDialog::Accepted;
  });
  Window->ActExport->trigger();
  EXPECT_TRUE(QFile::exists(TempPath("sign.pdf")));
  EXPECT_EQ(Setting("PdfPaper"), "a4");

  // A DXF asks only for the mirror, which starts as last chosen.
  Scripted.SavePath = TempPath("sign.dxf");
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    auto& Choices = dynamic_cast<TShopExportDialog&>(Dialog);
    EXPECT_FALSE(Choices.RbA4->isVisible());
    EXPECT_TRUE(Choices.ChkMirror->isChecked());
    return QDialog::Accepted;
  });
  Window->ActExport->trigger();
  EXPECT_TRUE(QFile::exists(TempPath("sign.dxf")));

  // Cancelled: nothing written.
  Scripted.SavePath = TempPath("other.dxf");
  // Both queued scripts are used up, and a dialog that finds none counts as cancelled.
  Window->ActExport->trigger();
  EXPECT_FALSE(QFile::exists(TempPath("other.dxf")));

  Scripted.SavePath = TempPath("sign.svg");
  // No script is queued here either, yet the file must appear, so an SVG export may not depend on
  // an answer from the dialog.
  Window->ActExport->trigger();
  QFile Svg(TempPath("sign.svg"));
  ASSERT_TRUE(Svg.open(QIODevice::ReadOnly));
  // A length in millimetres has to stand right before the viewBox, so the drawing carries its real
  // size.
  EXPECT_TRUE(Svg.readAll().contains("mm\" viewBox="));
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
}

}  // namespace
}  // namespace lumidot::testing
