// The statistics window (统计): per character and in total the lamps,
// watts, supplies and stroke area, the supplies with their load, and the
// chains of the route with their first and last lamps, lamps and lengths,
// for the power settings shown at its top (the route follows the wiring
// settings of the settings dialog), and the bill of materials of those
// figures (controller ports and unit prices from the settings store).
// Changing a setting recomputes the tables; the power settings go to the
// settings store when the window closes.
#pragma once

#include <QDialog>

#include "layout/lamp_stats.h"
#include "settings/settings_store.h"

class QDoubleSpinBox;
class QLabel;
class QTableWidget;

namespace lumidot {

class TDocumentSession;

class TStatsDialog : public QDialog {
  Q_OBJECT

 public:
  // The power settings come from Settings and go back there.
  TStatsDialog(TDocumentSession& Session, TSettingsStore& Settings, QWidget* Parent = nullptr);
  ~TStatsDialog() override;

  TPowerSettings Power() const;
  // Recomputes the tables for the settings shown; a bad combination of
  // settings is said in the message line and empties the tables.
  void Recompute();

  QDoubleSpinBox* EdtLampWatts = nullptr;
  QDoubleSpinBox* EdtSupplyWatts = nullptr;
  QDoubleSpinBox* EdtSupplyLoad = nullptr;
  QLabel* LblMessage = nullptr;
  QTableWidget* GridCharacters = nullptr;
  QTableWidget* GridSupplies = nullptr;
  QTableWidget* GridChains = nullptr;
  QTableWidget* GridBom = nullptr;

 private:
  TDocumentSession& FSession;
  TSettingsStore& FSettings;
};

}  // namespace lumidot
