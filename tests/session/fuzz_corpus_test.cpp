// Replays the fuzz corpora (every input that ever failed included) through
// the checks the fuzz targets make: each input reads or is refused cleanly,
// and what reads saves and reads back alike. What opens is laid out again
// and drawn into pictures as well, where it may fail only with a message.
#include <gtest/gtest.h>

#include <QDir>
#include <QRectF>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "files/files_fixture.h"
#include "files/reader_checks.h"
#include "session/document_session.h"

namespace lumidot {
namespace {

using checks::TInputCheck;
using testing::ReadBytes;

QStringList Corpus(const QString& Name) {
  const QDir Dir(QStringLiteral(LUMIDOT_TEST_DATA "/fuzz/") + Name);
  QStringList Paths;
  for (const QString& File : Dir.entryList(QDir::Files, QDir::Name)) {
    Paths << Dir.filePath(File);
  }
  return Paths;
}

TEST(FuzzCorpus, ProjectFilesReadOrFailCleanly) {
  const QStringList Paths = Corpus("project_file");
  ASSERT_FALSE(Paths.isEmpty());
  int Read = 0;
  for (const QString& Path : Paths) {
    SCOPED_TRACE(Path.toStdString());
    const TInputCheck Check = checks::CheckProjectFileInput(ReadBytes(Path), Path);
    EXPECT_TRUE(Check.Fault.empty()) << Check.Fault;
    Read += Check.Read ? 1 : 0;
  }
  EXPECT_GT(Read, 0);
  EXPECT_LT(Read, Paths.size());
}

TEST(FuzzCorpus, WhatOpensLaysOutAndDrawsOrFailsCleanly) {
  QTemporaryDir Dir;
  TMemoryView Control;
  TNullProgress Progress;
  int Drawn = 0;
  for (const QString& Path : Corpus("project_file")) {
    SCOPED_TRACE(Path.toStdString());
    // Each file on its own: a fresh session, an empty document and sheet,
    // first-use values.
    TDocumentSession Session(Control, Progress);
    Control.Sheet().SelectAll();
    Control.Sheet().DeleteSelected();
    try {
      Session.OpenProject(Path);
    } catch (const std::runtime_error&) {
      continue;  // the reader's refusals are checked above
    }
    try {
      Session.RelayoutAll();
    } catch (const std::runtime_error& Error) {
      EXPECT_GT(std::strlen(Error.what()), 0u);
    }
    try {
      // The picture fitted as by default, and a small PNG (a fitted one,
      // 2000 pixels on a side, takes ten times as long).
      Session.SavePicture(Dir.filePath("fuzz.svg"), 0);
      QRectF Extent;
      Session.Sheet().ForEachUnit([&Extent](const IUnit& Unit) {
        Extent |= QRectF(Unit.Left(), Unit.Top(), Unit.Width(), Unit.Height());
      });
      Session.SavePicture(Dir.filePath("fuzz.png"),
                          200 / std::max({Extent.width(), Extent.height(), 1.0}));
      ++Drawn;
    } catch (const std::runtime_error& Error) {
      EXPECT_GT(std::strlen(Error.what()), 0u);
    }
  }
  EXPECT_GT(Drawn, 0);
}

TEST(FuzzCorpus, FontTextsDecodeOrFailCleanly) {
  const QStringList Paths = Corpus("font_text");
  ASSERT_FALSE(Paths.isEmpty());
  int Read = 0;
  for (const QString& Path : Paths) {
    SCOPED_TRACE(Path.toStdString());
    const TInputCheck Check = checks::CheckFontTextInput(ReadBytes(Path));
    EXPECT_TRUE(Check.Fault.empty()) << Check.Fault;
    Read += Check.Read ? 1 : 0;
  }
  EXPECT_GT(Read, 0);
  EXPECT_LT(Read, Paths.size());
}

}  // namespace
}  // namespace lumidot
