// Progress of a long operation: an overall bar (one step per character), an
// inner bar (one step per unit of work inside a stroke) and a status line.
// Operations that report take an IProgress& and never assume a window: the
// progress window and the terminal bar display a TProgressState, and
// TNullProgress serves callers that do not care.
#pragma once

#include <QString>
#include <stdexcept>

namespace lumidot {

// An operation stopped by the user: a display with a cancel button throws
// it from its next report of progress; the window says nothing about it.
class TOperationCancelled : public std::runtime_error {
 public:
  TOperationCancelled() : std::runtime_error("已取消") {}
};

class IProgress {
 public:
  virtual ~IProgress() = default;

  virtual void SetOverallMax(int Value) = 0;
  virtual void SetOverallPosition(int Value) = 0;
  // Overall position + 1, shown at once.
  virtual void StepOverall() = 0;
  virtual void SetInnerMax(int Value) = 0;
  virtual void SetInnerPosition(int Value) = 0;
  // Inner position + 1, shown at once.
  virtual void StepInner() = 0;
  // Status := Text; BaseStatus := Text.
  virtual void SetStatus(const QString& Text) = 0;
  // Status := BaseStatus + " " + Text; BaseStatus stays.
  virtual void AppendStatus(const QString& Text) = 0;
  // The last text given to SetStatus, empty before the first.
  virtual QString BaseStatus() const = 0;
  // A generation makes the display appear at its start and disappear at its
  // end, also when an error ends it. Nothing for a display that is always
  // there or never.
  virtual void Show() {}
  virtual void Hide() {}
};

// The state both displays show. A bar runs from 0 to its maximum (100 until
// one is set); a position past the maximum shows a full bar, one below 0 an
// empty bar.
class TProgressState : public IProgress {
 public:
  void SetOverallMax(int Value) override {
    FOverallMax = Value;
    Changed();
  }
  void SetOverallPosition(int Value) override {
    FOverallPosition = Value;
    Changed();
  }
  void StepOverall() override;
  void SetInnerMax(int Value) override {
    FInnerMax = Value;
    Changed();
  }
  void SetInnerPosition(int Value) override {
    FInnerPosition = Value;
    Changed();
  }
  void StepInner() override;
  void SetStatus(const QString& Text) override;
  void AppendStatus(const QString& Text) override;
  QString BaseStatus() const override { return FBaseStatus; }

  int OverallMax() const { return FOverallMax; }
  int OverallPosition() const { return FOverallPosition; }
  int InnerMax() const { return FInnerMax; }
  int InnerPosition() const { return FInnerPosition; }
  // The positions clamped to [0, max] (0 when the maximum is not positive),
  // as a bar shows them.
  int OverallShown() const { return Shown(FOverallPosition, FOverallMax); }
  int InnerShown() const { return Shown(FInnerPosition, FInnerMax); }
  // Shown position over maximum, in [0, 1].
  double OverallFraction() const;
  double InnerFraction() const;
  const QString& Status() const { return FStatus; }

 protected:
  // Called after every change, so a display can repaint; Step* changes are
  // the ones that must show at once.
  virtual void Changed() {}

 private:
  static int Shown(int Position, int Max);

  int FOverallMax = 100;
  int FOverallPosition = 0;
  int FInnerMax = 100;
  int FInnerPosition = 0;
  QString FBaseStatus;
  QString FStatus = QStringLiteral("正在寻找最优布点方法");
};

// Reports to nobody.
class TNullProgress final : public IProgress {
 public:
  void SetOverallMax(int) override {}
  void SetOverallPosition(int) override {}
  void StepOverall() override {}
  void SetInnerMax(int) override {}
  void SetInnerPosition(int) override {}
  void StepInner() override {}
  void SetStatus(const QString&) override {}
  void AppendStatus(const QString&) override {}
  QString BaseStatus() const override { return QString(); }
};

}  // namespace lumidot
