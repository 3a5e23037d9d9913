// The route in the window: the 走线 toggle draws it and every change of the
// lamps redraws it; the settings dialog's wiring fields, the statistics
// window's chains and the PDF export's route switch.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <memory>

#include "app_test_support.h"
#include "session/document_session.h"
#include "settings/shop_settings.h"
#include "window/main_window.h"
#include "window/new_text_dialog.h"
#include "window/settings_dialog.h"
#include "window/shop_export_dialog.h"
#include "window/stats_dialog.h"

namespace lumidot::testing {
namespace {

// Each test starts from a shown window holding the single character 欢, put in through the New
// dialog. Scripted stands in for the user: DialogScripts fill in and answer the dialogs, SavePath
// answers the file chooser, and Errors gathers what would have been reported.
class WiringWindowTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
    Window->show();
    // The script must be queued before NewText, which opens the dialog it fills in.
    Scripted.DialogScripts.push_back([](QDialog& Dialog) {
      static_cast<TNewTextDialog&>(Dialog).EdtText->setPlainText(QStringLiteral("欢"));
      return QDialog::Accepted;
    });
    Window->NewText();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window was built on Scripted.Prompts, so it goes before the base fixture is torn down.
    Window.reset();
    TAppTest::TearDown();
  }

  // The lamps the overlay shows, over all its chains.
  qsizetype ShownLamps() const {
    // A chain holds one point per lamp, so the sum can be compared with the session's LampCount.
    qsizetype Lamps = 0;
    for (std::size_t K = 0; K < Window->RouteOverlay().ChainCount(); ++K)
      Lamps += Window->RouteOverlay().Chain(K).size();
    return Lamps;
  }

  // Declared before Window and so destroyed after it: the window never outlives its prompts.
  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(WiringWindowTest, ToggleDrawsTheRouteAndEveryLampChangeRedrawsIt) {
  TDocumentSession& Session = Window->Session();
  EXPECT_FALSE(Window->RouteShown());
  EXPECT_TRUE(Window->RouteOverlay().Empty());
  Window->ActWiring->trigger();
  ASSERT_TRUE(Window->RouteShown());
  const qint64 Lamps = Session.LampCount();
  EXPECT_EQ(ShownLamps(), Lamps);
  // Computed afresh with the window's own power settings, since other settings could split the
  // lamps into a different number of chains.
  EXPECT_EQ(Window->RouteOverlay().ChainCount(),
            Session.Route(ReadPowerSettings(Window->Settings())).Chains.size());

  // Delete one lamp: the route loses it; undo and redo follow.
  TLamp& Lamp = *Session.Words.Items(0)->GetStroke(0)->FLamps.Items(0);
  // Cleared first so that exactly one lamp is deleted, which the Lamps - 1 below relies on.
  Session.Sheet().Selection().Clear();
  Session.Sheet().Selection().Add(Session.Drawing().UnitOf(Lamp));
  Window->DeleteSelection();
  // Events are run before the overlay is read, here and after each later edit, so a redraw that
  // was queued is seen too.
  QApplication::processEvents();
  EXPECT_EQ(ShownLamps(), Lamps - 1);
  Window->Undo();
  QApplication::processEvents();
  EXPECT_EQ(ShownLamps(), Lamps);
  Window->Redo();
  QApplication::processEvents();
  EXPECT_EQ(ShownLamps(), Lamps - 1);

  // Drag the route's first lamp a little to the left, within its stroke:
  // the route follows.
  const QPointF First = Window->RouteOverlay().Chain(0).front();
  TLamp* Moved = nullptr;  // lamps of the dialog's first-use diameter, 26 mm
  for (const auto& Stroke : Session.Words.Items(0)->FStrokes)
    for (const auto& L : Stroke->FLamps)
      if (QPointF(L->Centre(26).X, L->Centre(26).Y) == First)
        Moved = L.get();
  ASSERT_NE(Moved, nullptr);
  // The move has to lie between BeginUnitsEdit and EndUnitsEdit, which names the step. Nothing in
  // the test asks for a redraw; it must follow from the edit.
  Session.BeginUnitsEdit({Session.Drawing().UnitOf(*Moved)});
  Session.Drawing().UnitOf(*Moved)->SetLeft(Session.Drawing().UnitOf(*Moved)->Left() - 5);
  Session.EndUnitsEdit(QStringLiteral("移动"));
  QApplication::processEvents();
  EXPECT_EQ(ShownLamps(), Lamps - 1);
  // The moved lamp may no longer be first in its chain, so every chain is searched. A lamp at
  // (100, 40) must now show at (95, 40); QPointF compares with a tolerance, so rounding does no
  // harm.
  bool Found = false;
  for (std::size_t K = 0; K < Window->RouteOverlay().ChainCount(); ++K)
    for (const QPointF& P : Window->RouteOverlay().Chain(K))
      Found = Found || P == First - QPointF(5, 0);
  EXPECT_TRUE(Found);

  Window->ActWiring->trigger();
  EXPECT_FALSE(Window->RouteShown());
  EXPECT_TRUE(Window->RouteOverlay().Empty());
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
}

TEST_F(WiringWindowTest, SettingsDialogSetsTheWiringAndTheRouteFollows) {
  Window->ActWiring->trigger();
  // Counted with the first-use limit of 1024 lamps a port, to compare with the limit of 10 set
  // below.
  const std::size_t Before = Window->RouteOverlay().ChainCount();
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    auto& Settings = dynamic_cast<TSettingsDialog&>(Dialog);
    EXPECT_EQ(Settings.CboWireStart->currentText(), "左上角");  // first use
    EXPECT_EQ(Settings.EdtPortLamps->value(), 1024);
    EXPECT_EQ(Settings.EdtInjectEvery->value(), 100);
    // The fourth entry of the list, stored as "br".
    Settings.CboWireStart->setCurrentIndex(3);
    Settings.EdtPortLamps->setValue(10);
    Settings.EdtInjectEvery->setValue(0);
    EXPECT_EQ(Settings.EdtInjectEvery->text(), "不注入");
    return QDialog::Accepted;
  });
  Window->ShowSettings();
  QApplication::processEvents();
  EXPECT_EQ(Setting("WireStart"), "br");
  EXPECT_EQ(Setting("PortLamps"), "10");
  EXPECT_EQ(Setting("InjectEvery"), "0");
  // No chain may exceed 10 lamps, so 25 lamps, say, would need at least three chains. The toggle
  // is not touched again: the open route follows the settings.
  EXPECT_GT(Window->RouteOverlay().ChainCount(), Before);
  for (std::size_t K = 0; K < Window->RouteOverlay().ChainCount(); ++K)
    EXPECT_LE(Window->RouteOverlay().Chain(K).size(), 10);
  // An interval of 0, shown as 不注入, leaves no injection points.
  EXPECT_EQ(Window->RouteOverlay().InjectionCount(), 0u);

  // Cancelled: nothing changes.
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    dynamic_cast<TSettingsDialog&>(Dialog).EdtPortLamps->setValue(500);
    return QDialog::Rejected;
  });
  Window->ShowSettings();
  // Both the stored setting and the session's own copy must keep 10, not the 500 typed before
  // cancelling.
  EXPECT_EQ(Setting("PortLamps"), "10");
  EXPECT_EQ(Window->Session().Wiring.PortLamps, 10);
}

TEST_F(WiringWindowTest, StatisticsListTheChainsAndThePdfDrawsTheRouteOnRequest) {
  Scripted.DialogScripts.push_back([&](QDialog& Dialog) {
    auto& Stats = dynamic_cast<TStatsDialog&>(Dialog);
    const std::size_t Chains =
        Window->Session().Route(ReadPowerSettings(Window->Settings())).Chains.size();
    // One row per chain and a last row for the total. Rows count from 0, so with 2 chains there
    // are 3 rows and the total is row 2; column 3 holds the lamps.
    EXPECT_EQ(Stats.GridChains->rowCount(), static_cast<int>(Chains) + 1);
    EXPECT_EQ(Stats.GridChains->item(static_cast<int>(Chains), 3)->text().toLongLong(),
              Window->Session().LampCount());
    EXPECT_TRUE(Stats.LblMessage->text().contains("路走线"))
        << Stats.LblMessage->text().toStdString();
    // The bill of materials counts the same lamps; no prices are set.
    EXPECT_EQ(Stats.GridBom->rowCount(), 6);
    EXPECT_EQ(Stats.GridBom->item(0, 2)->text().toLongLong(), Window->Session().LampCount());
    EXPECT_EQ(Stats.GridBom->item(0, 4)->text(), "");
    return QDialog::Rejected;
  });
  Window->ActStats->trigger();

  Scripted.SavePath = TempPath("route.pdf");
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    auto& Choices = dynamic_cast<TShopExportDialog&>(Dialog);
    // isVisible is true only while the dialog itself is showing, so this also needs the script to
    // run on an open dialog.
    EXPECT_TRUE(Choices.ChkWiring->isVisible());
    EXPECT_FALSE(Choices.ChkWiring->isChecked());
    Choices.ChkWiring->setChecked(true);
    return QDialog::Accepted;
  });
  Window->ActExport->trigger();
  EXPECT_TRUE(QFile::exists(TempPath("route.pdf")));
  // The choice made in the dialog is kept in the settings.
  EXPECT_EQ(Setting("PdfWiring"), "1");

  // A DXF always has the route: no such choice.
  Scripted.SavePath = TempPath("route.dxf");
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    auto& Choices = dynamic_cast<TShopExportDialog&>(Dialog);
    EXPECT_FALSE(Choices.ChkWiring->isVisible());
    // False although PdfWiring was stored as 1 by the export before: the PDF's choice does not
    // carry over to a DXF.
    EXPECT_FALSE(Choices.Wiring());
    return QDialog::Accepted;
  });
  Window->ActExport->trigger();

  // The route's own files, by the chosen type.
  for (const char* Name : {"route.csv", "route.xmodel"}) {
    // Only the file name's ending differs between the two rounds, and no dialog script is queued
    // for them.
    Scripted.SavePath = TempPath(QString::fromLatin1(Name));
    Window->ActExport->trigger();
    EXPECT_TRUE(QFile::exists(TempPath(QString::fromLatin1(Name)))) << Name;
  }
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
}

}  // namespace
}  // namespace lumidot::testing
