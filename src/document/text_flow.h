// How a text flows into character boxes: its lines, their direction
// (horizontal rows, or vertical columns standing right to left as Chinese
// signs are read), and the spacing between boxes and between lines. The
// boxes carry the result: each character's box left and top.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "document/character.h"

namespace lumidot {

enum class TTextDirection {
  Horizontal,  // 横排: boxes left to right, each further line below
  Vertical,    // 竖排: boxes top to bottom, each further line left of the one before
};

// Where the first box of a document goes.
inline constexpr double kFirstBoxLeft = 20;
inline constexpr double kFirstBoxTop = 0;

struct TTextFlow {
  TTextDirection Direction = TTextDirection::Horizontal;
  // Millimetres between neighbouring boxes of a line, and between lines;
  // negative values let boxes overlap, by at most half a box.
  double LetterSpacing = 0;
  double LineSpacing = 0;
  // Letters, digits and most punctuation (what Unicode does not class as
  // wide) take the font's own advance as their box width, kerned with the
  // next one, in a horizontal text; wide characters keep the full box.
  // Off for a document that never said (its boxes stay full); New turns it
  // on unless asked not to.
  bool Proportional = false;
  friend bool operator==(const TTextFlow&, const TTextFlow&) = default;
};

// The lines of Text: split at every line break (CR LF counts as one);
// empty lines are kept, so a blank line leaves a blank row.
QStringList SplitLines(const QString& Text);

// Text with its line breaks written as "\n" and backslashes as "\\", for a
// place that holds one line (a command-line option, a settings value); and
// back. Unescaping leaves any other backslash as it is.
QString EscapeLineBreaks(const QString& Text);
QString UnescapeLineBreaks(const QString& Text);

// The first problem of Flow for boxes of BoxWidth x BoxHeight: a spacing
// that is not a number, or more negative than half a box (letter spacing:
// along the line, line spacing: across it); nullopt when Flow is fine.
std::optional<QString> CheckTextFlow(const TTextFlow& Flow, double BoxWidth, double BoxHeight);

// The boxes of Document's characters, in order.
std::vector<TRealBound> DocumentBoxes(const TDocument& Document);

// Places boxes one after another. Started on an empty document, the first
// line starts at (kFirstBoxLeft, kFirstBoxTop); vertical lines are placed so
// that the last of LineCount lines starts there. Started on boxes already
// present, it continues the line of the last of them.
class TBoxCursor {
 public:
  // Existing: the boxes of the document's characters, in order. A line
  // without characters takes the room of a BoxWidth x BoxHeight box.
  TBoxCursor(const std::vector<TRealBound>& Existing, const TTextFlow& Flow, double BoxWidth,
             double BoxHeight, int LineCount);

  // The box for the next character of the current line, Width x Height.
  TRealBound Next(double Width, double Height);
  // Starts a new line: below every box so far (horizontal), or left of
  // every box so far (vertical). Throws std::runtime_error when a vertical
  // line would start left of the sheet's origin.
  void NewLine();

 private:
  TTextFlow FFlow;
  double FBoxWidth;
  double FBoxHeight;
  std::optional<TRealBound> FLast;   // the box placed last on the current line
  double FLineLeft = kFirstBoxLeft;  // where the current line starts
  double FLineTop = kFirstBoxTop;
  // The extent of every box so far.
  double FMinLeft = kFirstBoxLeft;
  double FMinTop = kFirstBoxTop;
  double FMaxBottom = kFirstBoxTop;
  bool FAny = false;
};

}  // namespace lumidot
