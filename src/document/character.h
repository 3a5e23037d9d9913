// TCharacter, one character of the sign's text with its box on the sheet and its
// strokes; and TDocument, the document: the characters in the order of the
// text, of the tree and of every writer, and the pen's circles that no
// stroke took.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/free_circle.h"
#include "document/layout_parameters.h"
#include "document/stroke.h"

namespace lumidot {

// A character's box on the drawing sheet, in millimetres.
struct TRealBound {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  friend bool operator==(const TRealBound&, const TRealBound&) = default;
};

class TCharacter {
 public:
  // One displayed character (possibly several UTF-16 code units, or empty
  // for a character about to be read from a file); no strokes, box all 0.
  explicit TCharacter(const QString& Text = QString());
  TCharacter(const TCharacter&) = delete;
  TCharacter& operator=(const TCharacter&) = delete;

  // Unique among the characters made while the program runs, never 0 and
  // never reused (a copy gets its own): the owner tag its drawn units carry.
  std::uint64_t Id() const { return FId; }

  void SetBoundLeft(double Value) { FRealBound.Left = Value; }
  void SetBoundWidth(double Value) { FRealBound.Width = Value; }
  void SetBoundHeight(double Value) { FRealBound.Height = Value; }

  std::int64_t LampCount() const { return FStrokes.LampCount(); }
  // The stroke at Index, or nullptr outside the strokes.
  TStroke* GetStroke(int Index) const { return FStrokes.Items(Index); }
  TStrokes FStrokes;
  QString FText;
  TRealBound FRealBound;

 private:
  std::uint64_t FId;
};

class TDocument {
 public:
  // Appends W (owned) and returns its index.
  int Add(std::unique_ptr<TCharacter> W);
  // nullptr for an index outside the list.
  TCharacter* Items(int Index) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  // Removes and frees the character; its drawing is the binding's business.
  void Delete(int Index);
  // Frees the characters and the free circles.
  void Clear() {
    FItems.clear();
    FFreeCircles.Clear();
  }
  // Takes the character out and hands it over (nullptr outside the list),
  // and puts one in at Index (clamped to the list), for undoing a change.
  std::unique_ptr<TCharacter> Extract(int Index);
  void Insert(int Index, std::unique_ptr<TCharacter> W);

  // Appends a character whose box is the character box of Parameters,
  // placed by its index: Left = index × FWordWidth + 20, Top 0. Returns the
  // index.
  int AddCharacter(const QString& Text, const TLayoutParameters& Parameters);
  std::int64_t LampCount() const;

  // The characters in order (the free circles are not among them).
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  // Circles drawn with the pen that no stroke took, in the order they were
  // drawn: shown and pictured like lamps, but never saved, counted or
  // exported.
  TFreeCircles FFreeCircles;

 private:
  std::vector<std::unique_ptr<TCharacter>> FItems;
};

}  // namespace lumidot
