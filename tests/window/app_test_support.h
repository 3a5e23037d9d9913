// What the window tests share: a settings file of their own in a temporary
// folder, and prompts that answer
// instead of a person and remember what they were asked.
#pragma once

#include <gtest/gtest.h>
#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>

#include "document/layout_parameters.h"
#include "settings/settings_store.h"
#include "window/new_text_dialog.h"
#include "window/prompts.h"

#include <QFile>
#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& Text, std::ostream* Out) {
  *Out << '"' << Text.toStdString() << '"';
}

namespace lumidot::testing {

class TScriptedPrompts {
 public:
  TScriptedPrompts() {
    Prompts.Inform = [this](QWidget*, const QString& Text) { Messages << Text; };
    Prompts.Error = [this](QWidget*, const QString& Text) { Errors << Text; };
    Prompts.Confirm = [this](QWidget*, const QString& Text) {
      Questions << Text;
      return ConfirmAnswer;
    };
    Prompts.AskSave = [this](QWidget*, const QString& Text) {
      Questions << Text;
      return SaveChoice;
    };
    Prompts.OpenFile = [this](QWidget*, const QString& Filter, const QString& Folder) {
      Filters << Filter;
      Folders << Folder;
      return OpenPath;
    };
    Prompts.SaveFile = [this](QWidget*, const QString& Filter, const QString& Folder) {
      Filters << Filter;
      Folders << Folder;
      return SavePath;
    };
    Prompts.Exec = [this](QDialog& Dialog) {
      Dialog.show();
      int Result = QDialog::Rejected;
      if (!DialogScripts.empty()) {
        const auto Script = DialogScripts.front();
        DialogScripts.pop_front();
        Result = Script(Dialog);
      }
      Dialog.hide();
      return Result;
    };
    Prompts.ChooseFont = [this](QWidget*, TFont& Font) {
      if (FontName.isEmpty())
        return false;
      Font.SetName(FontName);
      return true;
    };
    Prompts.ChooseColor = [this](QWidget*, TColor& Color) {
      if (!HasColor)
        return false;
      Color = NextColor;
      return true;
    };
  }

  TPrompts Prompts;
  QStringList Messages;
  QStringList Errors;
  QStringList Questions;
  QStringList Filters;
  // The folder each file chooser started in.
  QStringList Folders;
  bool ConfirmAnswer = true;
  // The answer to "save the changes first?".
  TSaveChoice SaveChoice = TSaveChoice::Discard;
  QString OpenPath;
  QString SavePath;
  QString FontName;
  bool HasColor = false;
  TColor NextColor = 0;
  // Each modal dialog shown runs the next script (shown, not yet filled in
  // by the caller's code after show), which returns the dialog's result.
  std::deque<std::function<int(QDialog&)>> DialogScripts;
};

// Text typed into Target key by key, as a keyboard or an input method
// sends it (QTest::keyClicks knows Latin letters only).
inline void TypeText(QWidget* Target, const QString& Text) {
  for (const QChar Character : Text)
    QTest::sendKeyEvent(QTest::Click, Target, Qt::Key_unknown, QString(Character), Qt::NoModifier);
}

// The new-text dialog's OK, after Fill has changed its fields.
inline std::function<int(QDialog&)> AcceptGuider(
    std::function<void(TNewTextDialog&)> Fill = nullptr) {
  return [Fill](QDialog& Dialog) {
    auto& Guider = static_cast<TNewTextDialog&>(Dialog);
    if (Fill)
      Fill(Guider);
    Guider.CheckAndAccept();
    return Guider.result();
  };
}

// The new-text dialog's OK with Text as the text.
inline std::function<int(QDialog&)> AcceptText(const QString& Text) {
  return AcceptGuider([Text](TNewTextDialog& Guider) { Guider.EdtText->setPlainText(Text); });
}

// A fresh settings file per test; Settings() reads and writes it.
class TAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FSettings.SetFileName(SettingsPath());
  }
  void TearDown() override {}
  TSettingsStore& Settings() { return FSettings; }
  // Back to a first start: no settings file.
  void ForgetSettings() const { QFile::remove(SettingsPath()); }
  QString SettingsPath() const { return FDir.filePath(QStringLiteral("System.ini")); }
  QString TempPath(const QString& Name) const { return FDir.filePath(Name); }
  QString Setting(const QString& Key) const {
    return FSettings.ReadString(QStringLiteral("system"), Key, QStringLiteral("<absent>"));
  }

 private:
  QTemporaryDir FDir;
  TSettingsStore FSettings;
};

}  // namespace lumidot::testing
