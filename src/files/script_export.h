// The AutoLISP script saved beside every project: one command that redraws
// every outline as a closed polyline (or a spline leader) and every lamp as
// a red circle, y turned upwards, then zooms to the drawing's extents.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "document/layout_parameters.h"
#include "document/character.h"
#include "files/line_sink.h"

namespace lumidot {

// The command name for a project name: every character that cannot stand
// in an AutoLISP symbol (blanks, ( ) " ' ; | and control characters)
// becomes "_", so a file name can neither break the script nor put code
// into the CAD session that loads it. "my shop" gives my_shop.
QString ScriptSymbol(const QString& ProjectName);

// Empties Lines, then writes "(defun c:" + ScriptSymbol(Name) + " ()", the
// entities of every character in order, the zoom line and ")". Outlines are
// LEADERs when Hole.FBorderType is 1, else LWPOLYLINEs; lamps are circles
// of diameter Hole.FRealDiameter.
void WriteScript(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name, QStringList& Lines);
void WriteScript(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name, TLineSink& Lines);
// The whole script as the file holds it (EncodeLines of WriteScript),
// encoded line by line.
QByteArray EncodeScript(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name);
void WriteScript(const TCharacter& Word, const TLayoutParameters& Hole, TLineSink& Lines);
void WriteScript(const TStrokes& Strokes, const TLayoutParameters& Hole, TLineSink& Lines);
// The main outline, each hole, each lamp.
void WriteScript(const TStroke& Stroke, const TLayoutParameters& Hole, TLineSink& Lines);
// One outline entity; "(cons 90 4)" whatever the number of vertices.
void WriteScript(const TPolygon& Polygon, const TLayoutParameters& Hole, TLineSink& Lines);
// One lamp entity: a circle of colour 10 around the square's centre.
void WriteScript(const TLamp& Lamp, const TLayoutParameters& Hole, TLineSink& Lines);

}  // namespace lumidot
