// What the fuzz targets and the replay of their corpora require of every
// input to the project-file reader and the font text reader, in one place
// so that both assert the same. A check returns whether the input was read
// and an empty Fault when it passed, else what went wrong: the fuzzers
// abort on a fault, the tests fail with it. An exception other than
// std::runtime_error escapes, which fails both.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>

#include "document/font.h"
#include "document/layout_parameters.h"
#include "files/codepage.h"
#include "files/font_codec.h"
#include "files/project_file.h"
#include "files/text_file.h"

namespace lumidot::checks {

struct TInputCheck {
  bool Read = false;
  std::string Fault;  // empty: the input passed
};

// Every field of Font, for a fault message.
inline std::string Described(const TFont& Font) {
  return QStringLiteral(
             "colour %1, height %2, pixels per inch %3, pitch %4, character set %5, "
             "style %6, name %7")
      .arg(Font.Color())
      .arg(Font.Height())
      .arg(Font.PixelsPerInch())
      .arg(Font.Pitch())
      .arg(Font.Charset())
      .arg(Font.Style())
      .arg(Font.Name())
      .toStdString();
}

// A font decoded from a text must encode to a text that decodes again, into
// a fresh font as every reader decodes, giving the same font except its
// height, which decoding derives from the size at the fresh font's pixels
// per inch. Fields wider than the format's widths (a negative size, a size
// or name of more than 0xFFFF) shift the later fields, and such a text
// cannot be read back; nothing is required of it.
inline std::string FontRoundTripFault(const TFont& Font) {
  const QString Written = FontToStr(Font);
  if (ToGb18030(Written).size() != 32 + ToGb18030(Font.Name()).size())
    return {};
  TFont Again;
  try {
    StrToFont(Written, Again);
  } catch (const std::runtime_error& Error) {
    return "the font text we wrote was refused: " + std::string(Error.what());
  }
  TFont Expected = Font;
  Expected.SetPixelsPerInch(TFont().PixelsPerInch());
  Expected.SetSize(Font.Size());
  Expected.SetPixelsPerInch(Font.PixelsPerInch());
  if (!(Again == Expected))
    return "the font text we wrote, " + Written.toStdString() + ", reads back as " +
           Described(Again) + " instead of " + Described(Expected);
  return {};
}

// Bytes as a font text, read as the code page (files) and as UTF-8
// (settings): each reads, or is refused with a std::runtime_error that
// leaves the font untouched; what reads passes FontRoundTripFault.
inline TInputCheck CheckFontTextInput(const QByteArray& Bytes) {
  TInputCheck Check;
  for (const QString& Text : {FromGb18030Lenient(Bytes), QString::fromUtf8(Bytes)}) {
    TFont Font;
    try {
      StrToFont(Text, Font);
    } catch (const std::runtime_error&) {
      if (!(Font == TFont()))
        return {Check.Read, "a refused font text changed the font"};
      continue;
    }
    Check.Read = true;
    Check.Fault = FontRoundTripFault(Font);
    if (!Check.Fault.empty())
      return Check;
  }
  return Check;
}

// The saved text of a project, the font line aside (FontRoundTripFault
// checks the font).
inline QByteArray SavedWithoutFont(const TProjectFile& File) {
  QStringList Lines;
  SaveToStrings(File.Words, File.Hole, File.NameLine.mid(5), Lines);
  for (QString& Line : Lines) {
    if (Line.startsWith(QLatin1String("FFont=")))
      Line = QStringLiteral("FFont=");
  }
  return EncodeLines(Lines);
}

// Bytes as a project file named Source: either read, or refused with a
// std::runtime_error that names the file. What reads must save to a text
// that reads again and saves to the same text, and its font must pass
// FontRoundTripFault.
inline TInputCheck CheckProjectFileInput(const QByteArray& Bytes, const QString& Source) {
  std::optional<TProjectFile> File;
  try {
    File.emplace(ParseProjectFile(TTextLines(Bytes, Source), TLayoutParameters()));
  } catch (const std::runtime_error& Error) {
    if (!QString::fromUtf8(Error.what()).contains(Source))
      return {false, "the refusal does not name the file: " + std::string(Error.what())};
    return {false, {}};
  }
  QStringList Lines;
  SaveToStrings(File->Words, File->Hole, File->NameLine.mid(5), Lines);
  std::optional<TProjectFile> Again;
  try {
    Again.emplace(ParseProjectFile(TTextLines(EncodeLines(Lines), Source), TLayoutParameters()));
  } catch (const std::runtime_error& Error) {
    return {true, "the project we wrote was refused: " + std::string(Error.what())};
  }
  if (SavedWithoutFont(*Again) != SavedWithoutFont(*File))
    return {true, "the project we wrote reads back as another project"};
  if (std::string Fault = FontRoundTripFault(File->Hole.FFont); !Fault.empty())
    return {true, "the project's font: " + Fault};
  return {true, {}};
}

}  // namespace lumidot::checks
