// The statistics window.
#include "window/stats_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "files/bill_of_materials.h"
#include "layout/document_wiring.h"
#include "session/document_session.h"
#include "settings/settings_store.h"
#include "settings/shop_settings.h"

namespace lumidot {

namespace {

// A fresh spin box ends at 99.99 and cuts larger values to its range, so the range is set here,
// before the constructor fills in a value such as 350.
QDoubleSpinBox* NumberBox(QWidget* Parent, double Max, int Decimals, const QString& Suffix) {
  auto* Box = new QDoubleSpinBox(Parent);
  Box->setDecimals(Decimals);
  Box->setRange(1.0 / 100, Max);
  Box->setSuffix(Suffix);
  return Box;
}

QTableWidget* Table(QWidget* Parent, const QStringList& Headers) {
  auto* Grid = new QTableWidget(0, static_cast<int>(Headers.size()), Parent);
  Grid->setHorizontalHeaderLabels(Headers);
  Grid->verticalHeader()->setVisible(false);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return Grid;
}

// The row must exist already: setItem adds none. Grid takes ownership of each new item and deletes
// the one it replaces.
void SetRow(QTableWidget* Grid, int Row, const QStringList& Cells) {
  for (int Col = 0; Col < Cells.size(); ++Col) {
    auto* Item = new QTableWidgetItem(Cells[Col]);
    Item->setTextAlignment(Col == 0 || Col == 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                                : Qt::AlignRight | Qt::AlignVCenter);
    Grid->setItem(Row, Col, Item);
  }
}

// The lower tables show every row, up to this many (more scroll), rather
// than the few a share of the window's height would give them.
constexpr int kMaxShownRows = 8;

// Grid as high as its header and its first rows, up to MaxRows of them.
void FitHeightToRows(QTableWidget* Grid, int MaxRows) {
  // With 12 rows and MaxRows 8 the height covers the first 8. With no rows the loop still runs
  // once and adds a default row height, so an empty table keeps room for one line.
  const int Rows = std::min(Grid->rowCount(), MaxRows);
  // The frame counts twice, for top and bottom. The header gives its sizeHint, as its real height
  // is not settled until the window has been laid out.
  int Height = 2 * Grid->frameWidth() + Grid->horizontalHeader()->sizeHint().height();
  for (int Row = 0; Row < std::max(Rows, 1); ++Row)
    Height += Row < Grid->rowCount() ? Grid->rowHeight(Row)
                                     : Grid->verticalHeader()->defaultSectionSize();
  Grid->setFixedHeight(Height);
}

// Writes a point and no digit grouping whatever the system's locale: 1234.5 with 2 decimals gives
// 1234.50.
QString Fixed(double Value, int Decimals) {
  return QString::number(Value, 'f', Decimals);
}

}  // namespace

// Recompute writes to the message line and all four tables, so it is connected and first called
// only once they exist. Session and Settings are kept by reference and must outlive the dialog,
// whose destructor still writes to Settings.
TStatsDialog::TStatsDialog(TDocumentSession& Session, TSettingsStore& Settings, QWidget* Parent)
    : QDialog(Parent), FSession(Session), FSettings(Settings) {
  setWindowTitle(QStringLiteral("统计"));
  resize(680, 640);
  auto* Layout = new QVBoxLayout(this);
  auto* Form = new QFormLayout();
  EdtLampWatts = NumberBox(this, 1000, 3, QStringLiteral(" W"));
  EdtSupplyWatts = NumberBox(this, 100000, 1, QStringLiteral(" W"));
  EdtSupplyLoad = NumberBox(this, 100, 1, QStringLiteral(" %"));
  const TPowerSettings Stored = ReadPowerSettings(FSettings);
  // Filled before the signals are connected, so that the three setValue calls do not each start a
  // Recompute on half-filled settings.
  EdtLampWatts->setValue(Stored.LampWatts);
  EdtSupplyWatts->setValue(Stored.SupplyWatts);
  EdtSupplyLoad->setValue(Stored.SupplyLoad);
  Form->addRow(QStringLiteral("每个灯管功率："), EdtLampWatts);
  Form->addRow(QStringLiteral("电源额定功率："), EdtSupplyWatts);
  Form->addRow(QStringLiteral("电源负载上限："), EdtSupplyLoad);
  Layout->addLayout(Form);
  LblMessage = new QLabel(this);
  Layout->addWidget(LblMessage);
  GridCharacters =
      Table(this, {QStringLiteral("序号"), QStringLiteral("字"), QStringLiteral("灯管数"),
                   QStringLiteral("功率(W)"), QStringLiteral("面积(m²)"),
                   QStringLiteral("每平方米灯数"), QStringLiteral("电源")});
  // The only table with a stretch: it takes the spare height, while FitHeightToRows fixes the
  // height of the lower ones.
  Layout->addWidget(GridCharacters, 1);
  GridSupplies = Table(this, {QStringLiteral("电源"), QStringLiteral("灯管数"),
                              QStringLiteral("功率(W)"), QStringLiteral("负载")});
  Layout->addWidget(GridSupplies);
  GridChains =
      Table(this, {QStringLiteral("走线"), QStringLiteral("起点"), QStringLiteral("终点"),
                   QStringLiteral("灯管数"), QStringLiteral("线长(m)"), QStringLiteral("引线(m)")});
  Layout->addWidget(GridChains);
  GridBom = Table(this, {QStringLiteral("材料"), QStringLiteral("规格"), QStringLiteral("数量"),
                         QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("金额")});
  Layout->addWidget(GridBom);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  for (QDoubleSpinBox* Box : {EdtLampWatts, EdtSupplyWatts, EdtSupplyLoad}) {
    connect(Box, &QDoubleSpinBox::valueChanged, this, [this] { Recompute(); });
  }
  Recompute();
}

// The spin boxes are children, deleted by the base class after this body, so Power can still read
// them. The check comes first and throws on a refused combination, which skips the write. The
// catch is needed because an exception leaving a destructor ends the program.
TStatsDialog::~TStatsDialog() {
  try {
    CheckPowerSettings(Power());
    WritePowerSettings(FSettings, Power());
  } catch (const std::exception&) {
    // A combination the statistics refuse, or a settings file that cannot
    // be written, is not kept; the window has said so already or the next
    // save of settings will.
  }
}

TPowerSettings TStatsDialog::Power() const {
  return {EdtLampWatts->value(), EdtSupplyWatts->value(), EdtSupplyLoad->value()};
}

void TStatsDialog::Recompute() {
  // Emptied before anything can fail, so that the early return below leaves no figures of the
  // former settings beside the error message.
  GridCharacters->setRowCount(0);
  GridSupplies->setRowCount(0);
  GridChains->setRowCount(0);
  GridBom->setRowCount(0);
  TLampStats Stats;
  try {
    Stats = FSession.Statistics(Power());
  } catch (const std::exception& Error) {
    LblMessage->setText(QString::fromUtf8(Error.what()));
    FitHeightToRows(GridSupplies, kMaxShownRows);
    FitHeightToRows(GridChains, kMaxShownRows);
    return;
  }
  // Each arg call fills the lowest marker left, so the calls must follow the order of %1 to %6;
  // the last one fills two. Lengths come in mm and are shown in m: 12340 gives 12.34.
  LblMessage->setText(QStringLiteral("共%1个灯管，%2 W，需要%3个电源；%4路走线，线长%5 m，引线%6 m")
                          .arg(Stats.Lamps)
                          .arg(Fixed(Stats.Watts, 2))
                          .arg(Stats.Supplies.size())
                          .arg(Stats.Chains.size())
                          .arg(Fixed(Stats.WireMm / 1000, 2), Fixed(Stats.LeadMm / 1000, 2)));
  const int Rows = static_cast<int>(Stats.Characters.size());
  // One row more for the total: 3 characters fill rows 0 to 2 and the total goes to row 3. With no
  // characters the total stands alone in row 0.
  GridCharacters->setRowCount(Rows + 1);
  for (int i = 0; i < Rows; ++i) {
    const TCharacterStats& Row = Stats.Characters[static_cast<std::size_t>(i)];
    SetRow(GridCharacters, i,
           {QString::number(i + 1), Row.Text, QString::number(Row.Lamps), Fixed(Row.Watts, 2),
            Fixed(Row.AreaM2, 4), Fixed(Row.LampsPerM2, 1), SupplyNumbersText(Row.Supplies)});
  }
  SetRow(
      GridCharacters, Rows,
      {QStringLiteral("合计"), QString(), QString::number(Stats.Lamps), Fixed(Stats.Watts, 2),
       Fixed(Stats.AreaM2, 4), Fixed(Stats.LampsPerM2, 1), QString::number(Stats.Supplies.size())});
  GridSupplies->setRowCount(static_cast<int>(Stats.Supplies.size()));
  for (const TSupply& Supply : Stats.Supplies) {
    // The supply's own number places its row, so the numbers must run from 1 to the count without
    // gaps: supply 1 goes to row 0.
    SetRow(GridSupplies, Supply.Number - 1,
           {QString::number(Supply.Number), QString::number(Supply.Lamps), Fixed(Supply.Watts, 2),
            Fixed(Supply.Load, 1) + QStringLiteral(" %")});
  }
  const int Chains = static_cast<int>(Stats.Chains.size());
  GridChains->setRowCount(Chains + 1);
  for (int i = 0; i < Chains; ++i) {
    const TChainStats& Chain = Stats.Chains[static_cast<std::size_t>(i)];
    SetRow(GridChains, i,
           {QString::number(Chain.Number), RouteLampText(Stats, Chain.First),
            RouteLampText(Stats, Chain.Last), QString::number(Chain.Lamps),
            Fixed(Chain.WireMm / 1000, 2), Fixed(Chain.LeadMm / 1000, 2)});
  }
  SetRow(GridChains, Chains,
         {QStringLiteral("合计"), QString(), QString(), QString::number(Stats.Lamps),
          Fixed(Stats.WireMm / 1000, 2), Fixed(Stats.LeadMm / 1000, 2)});
  // The bill of the same figures.
  const TBillOfMaterials Bill = BillOfMaterials(Stats, FSession.Parameters.FRealDiameter, Power(),
                                                ReadBomSettings(FSettings));
  const int Lines = static_cast<int>(Bill.Lines.size());
  // The total row exists only for a priced bill, and the fill further down tests the same flag, as
  // there is no row Lines otherwise.
  GridBom->setRowCount(Lines + (Bill.Priced ? 1 : 0));
  for (int i = 0; i < Lines; ++i) {
    const TBomLine& Line = Bill.Lines[static_cast<std::size_t>(i)];
    // Price and amount are optional: a line without one shows an empty cell rather than a zero.
    SetRow(GridBom, i,
           {Line.Name, Line.Detail, BomQuantityText(Line), Line.Unit,
            Line.UnitPrice ? BomMoneyText(*Line.UnitPrice) : QString(),
            Line.Amount ? BomMoneyText(*Line.Amount) : QString()});
  }
  if (Bill.Priced) {
    SetRow(GridBom, Lines,
           {QStringLiteral("合计"), QString(), QString(), QString(), QString(),
            BomMoneyText(Bill.Total)});
  }
  // Last, as the heights are measured from the rows now in the tables.
  FitHeightToRows(GridSupplies, kMaxShownRows);
  FitHeightToRows(GridChains, kMaxShownRows);
  FitHeightToRows(GridBom, kMaxShownRows);
}

}  // namespace lumidot
