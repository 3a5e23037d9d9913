// Writing the DXF: group codes, each code on one line and its value on the
// next, in the sections HEADER, TABLES, BLOCKS and ENTITIES.
#include "files/dxf_export.h"

#include <algorithm>

#include "files/codepage.h"
#include "files/number_format.h"
#include "files/safe_file.h"
#include "files/shop_drawing.h"
#include "layout/document_wiring.h"

namespace lumidot {

namespace {

class TDxfWriter {
 public:
  void Code(int Group, const QByteArray& Value) {
    FOut += QByteArray::number(Group).rightJustified(3, ' ');
    FOut += "\r\n";
    FOut += Value;
    FOut += "\r\n";
  }
  void Code(int Group, const char* Value) { Code(Group, QByteArray(Value)); }
  void Int(int Group, int Value) { Code(Group, QByteArray::number(Value)); }
  void Real(int Group, double Value) { Code(Group, FormatReal(Value).toLatin1()); }
  // A point of the sheet: y turned upwards, as the CAD program has it.
  void Point(int Group, const TFloatPoint& P) {
    Real(Group, P.X);
    Real(Group + 10, -P.Y);
    Real(Group + 20, 0);
  }
  void Entity(const char* Kind, const char* Layer) {
    Code(0, Kind);
    Code(8, Layer);
  }
  QByteArray Take() { return std::move(FOut); }

 private:
  QByteArray FOut;
};

// ANSI_936 bytes; what that code page lacks as \U+XXXX, which CAD readers
// decode whatever the code page.
QByteArray DxfString(const QString& Text) {
  QByteArray Out;
  for (const uint Code : Text.toUcs4()) {
    const QString One = QString::fromUcs4(reinterpret_cast<const char32_t*>(&Code), 1);
    const QByteArray Bytes = ToGb18030(One);
    if (Code >= 0x20 && Bytes.size() <= 2) {
      Out += Bytes;
    } else if (Code >= 0x20 && Code <= 0xFFFF) {
      Out += "\\U+" + QByteArray::number(Code, 16).toUpper().rightJustified(4, '0');
    } else {
      Out += '?';
    }
  }
  return Out;
}

// A layer of Color; a hidden one is frozen as well as off (a negative
// colour): programs that print an off layer still leave a frozen one out.
void Layer(TDxfWriter& Dxf, const char* Name, int Color, bool Hidden = false) {
  Dxf.Code(0, "LAYER");
  Dxf.Code(2, Name);
  Dxf.Int(70, Hidden ? 1 : 0);  // 1: frozen
  Dxf.Int(62, Hidden ? -Color : Color);
  Dxf.Code(6, "CONTINUOUS");
}

// A text style: its name, the primary font file (group 3) and no big font.
void TextStyle(TDxfWriter& Dxf, const char* Name, const char* Font) {
  Dxf.Code(0, "STYLE");
  Dxf.Code(2, Name);
  Dxf.Int(70, 0);
  Dxf.Real(40, 0);  // no fixed height: each text has its own
  Dxf.Real(41, 1);
  Dxf.Real(50, 0);
  Dxf.Int(71, 0);
  Dxf.Real(42, 2.5);
  Dxf.Code(3, Font);
  Dxf.Code(4, "");
}

void WriteHeader(TDxfWriter& Dxf, const QRectF& Extent) {
  Dxf.Code(0, "SECTION");
  Dxf.Code(2, "HEADER");
  Dxf.Code(9, "$ACADVER");
  Dxf.Code(1, "AC1009");
  Dxf.Code(9, "$DWGCODEPAGE");
  Dxf.Code(3, "ANSI_936");
  Dxf.Code(9, "$INSBASE");
  Dxf.Point(10, {0, 0});
  // y turned upwards: the sheet's top edge is the drawing's largest y.
  Dxf.Code(9, "$EXTMIN");
  Dxf.Point(10, {Extent.left(), Extent.bottom()});
  Dxf.Code(9, "$EXTMAX");
  Dxf.Point(10, {Extent.right(), Extent.top()});
  Dxf.Code(0, "ENDSEC");
}

void WriteTables(TDxfWriter& Dxf) {
  Dxf.Code(0, "SECTION");
  Dxf.Code(2, "TABLES");
  Dxf.Code(0, "TABLE");
  Dxf.Code(2, "LTYPE");
  Dxf.Int(70, 1);
  Dxf.Code(0, "LTYPE");
  Dxf.Code(2, "CONTINUOUS");
  Dxf.Int(70, 0);
  Dxf.Code(3, "Solid line");
  Dxf.Int(72, 65);
  Dxf.Int(73, 0);
  Dxf.Real(40, 0);
  Dxf.Code(0, "ENDTAB");

  Dxf.Code(0, "TABLE");
  Dxf.Code(2, "LAYER");
  Dxf.Int(70, 7);
  Layer(Dxf, "0", 7);
  Layer(Dxf, "OUTLINE", 7);
  Layer(Dxf, "LAMP", 1);  // red
  Layer(Dxf, "LABEL", 3);
  Layer(Dxf, "WIRE", 5);        // blue
  Layer(Dxf, "WIRENO", 6);      // magenta
  Layer(Dxf, "GRID", 8, true);  // hidden until the user wants it
  Dxf.Code(0, "ENDTAB");

  Dxf.Code(0, "TABLE");
  Dxf.Code(2, "STYLE");
  Dxf.Int(70, 2);
  TextStyle(Dxf, "STANDARD", "txt");
  TextStyle(Dxf, kDxfTextStyle, kDxfTextFont);
  Dxf.Code(0, "ENDTAB");
  Dxf.Code(0, "ENDSEC");

  Dxf.Code(0, "SECTION");
  Dxf.Code(2, "BLOCKS");
  Dxf.Code(0, "ENDSEC");
}

void WriteEntities(TDxfWriter& Dxf, const TShopDrawing& Drawing) {
  Dxf.Code(0, "SECTION");
  Dxf.Code(2, "ENTITIES");
  for (const TShopLine& Line : Drawing.GridLines) {
    Dxf.Entity("LINE", "GRID");
    Dxf.Point(10, Line.From);
    Dxf.Point(11, Line.To);
  }
  for (const auto& Outline : Drawing.Outlines) {
    Dxf.Entity("POLYLINE", "OUTLINE");
    Dxf.Int(66, 1);  // vertices follow
    Dxf.Point(10, {0, 0});
    Dxf.Int(70, 1);  // closed
    for (const TFloatPoint& P : Outline) {
      Dxf.Entity("VERTEX", "OUTLINE");
      Dxf.Point(10, P);
    }
    Dxf.Entity("SEQEND", "OUTLINE");
  }
  for (const TFloatPoint& C : Drawing.LampCentres) {
    Dxf.Entity("CIRCLE", "LAMP");
    Dxf.Point(10, C);
    Dxf.Real(40, Drawing.LampRadius);
  }
  const auto Text = [&Dxf](const TShopLabel& Label, const char* Layer) {
    Dxf.Entity("TEXT", Layer);
    Dxf.Point(10, Label.Baseline);
    Dxf.Real(40, Label.Height);
    Dxf.Code(1, DxfString(Label.Text));
    Dxf.Code(7, kDxfTextStyle);
  };
  for (const TShopLabel& Label : Drawing.Labels) {
    Text(Label, "LABEL");
  }
  for (const auto& Chain : Drawing.Chains) {
    Dxf.Entity("POLYLINE", "WIRE");
    Dxf.Int(66, 1);  // vertices follow
    Dxf.Point(10, {0, 0});
    Dxf.Int(70, 0);  // open
    for (std::size_t I = 0; I < std::max<std::size_t>(Chain.size(), 2); ++I) {
      Dxf.Entity("VERTEX", "WIRE");
      Dxf.Point(10, Chain[std::min(I, Chain.size() - 1)]);
    }
    Dxf.Entity("SEQEND", "WIRE");
  }
  for (const auto* Labels : {&Drawing.ChainNumbers, &Drawing.LampNumbers}) {
    for (const TShopLabel& Label : *Labels) {
      Text(Label, "WIRENO");
    }
  }
  Dxf.Code(0, "ENDSEC");
}

}  // namespace

QByteArray DxfText(const TDocument& Words, const TLayoutParameters& Hole,
                   const TPowerSettings& Power, const TWiringSettings& Wiring, bool Mirror) {
  const TLampStats Stats = ComputeLampStats(Words, Power);
  const TRoute Route = RouteDocument(Words, Hole, Wiring, Stats.Supplies);
  const TShopDrawing Drawing = BuildShopDrawing(Words, Hole, Stats, Mirror, &Route);
  TDxfWriter Dxf;
  WriteHeader(Dxf, Drawing.Extent);
  WriteTables(Dxf);
  WriteEntities(Dxf, Drawing);
  Dxf.Code(0, "EOF");
  return Dxf.Take();
}

void WriteDxf(const TDocument& Words, const TLayoutParameters& Hole, const TPowerSettings& Power,
              const TWiringSettings& Wiring, const QString& Path, bool Mirror) {
  WriteFileAtomically(Path, DxfText(Words, Hole, Power, Wiring, Mirror));
}

}  // namespace lumidot
