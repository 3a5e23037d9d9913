// Writing the xLights custom model.
#include "files/xlights_model.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/limits.h"
#include "files/cell_export.h"
#include "files/number_format.h"

namespace lumidot {

namespace {

struct TCell {
  std::int64_t Row = 0;  // in the grid
  std::int64_t Column = 0;
  int Node = 0;  // place in the route
};

std::int64_t Digits(std::int64_t Value) {
  std::int64_t Count = 1;
  for (; Value >= 10; Value /= 10) {
    ++Count;
  }
  return Count;
}

// "第1个字“欢”第2画第15个灯管（x=120.5，y=33 毫米）": the stroke's lamp
// by its number in the stroke's list.
QString LampName(const TRouteLamp& Lamp, const QStringList& CharacterTexts) {
  return QStringLiteral("第%1个字“%2”第%3画第%4个灯管（x=%5，y=%6 毫米）")
      .arg(Lamp.Character + 1)
      .arg(CharacterTexts.value(Lamp.Character))
      .arg(Lamp.Stroke + 1)
      .arg(Lamp.Lamp + 1)
      .arg(FormatReal(Lamp.Centre.X), FormatReal(Lamp.Centre.Y));
}

}  // namespace

TXModelGrid XModelGrid(const TRoute& Route, const TLattice& Lattice) {
  TXModelGrid Grid;
  if (Route.Lamps.empty()) {
    return Grid;
  }
  std::int64_t MaxColumn = 0, MaxRow = 0;
  for (std::size_t I = 0; I < Route.Lamps.size(); ++I) {
    const std::int64_t Column = Lattice.ColumnOf(Route.Lamps[I].Centre.X);
    const std::int64_t Row = Lattice.RowOf(Route.Lamps[I].Centre.Y);
    if (I == 0) {
      Grid.FirstColumn = MaxColumn = Column;
      Grid.FirstRow = MaxRow = Row;
    }
    Grid.FirstColumn = std::min(Grid.FirstColumn, Column);
    Grid.FirstRow = std::min(Grid.FirstRow, Row);
    MaxColumn = std::max(MaxColumn, Column);
    MaxRow = std::max(MaxRow, Row);
  }
  Grid.Columns = MaxColumn - Grid.FirstColumn + 1;
  Grid.Rows = MaxRow - Grid.FirstRow + 1;
  return Grid;
}

QByteArray XLightsModel(const TRoute& Route, const TLattice& Lattice,
                        const QStringList& CharacterTexts, const QString& Name, QString* Note) {
  if (Route.Lamps.empty()) {
    throw std::runtime_error(kNothingToExport);
  }
  const TXModelGrid Grid = XModelGrid(Route, Lattice);
  std::vector<TCell> Cells(Route.Lamps.size());
  for (std::size_t I = 0; I < Route.Lamps.size(); ++I) {
    Cells[I] = {Lattice.RowOf(Route.Lamps[I].Centre.Y) - Grid.FirstRow,
                Lattice.ColumnOf(Route.Lamps[I].Centre.X) - Grid.FirstColumn, static_cast<int>(I)};
  }
  // Compressed, cells go in node order; the full grid reads them row by row.
  std::vector<TCell> ByCell = Cells;
  std::sort(ByCell.begin(), ByCell.end(), [](const TCell& A, const TCell& B) {
    if (A.Row != B.Row)
      return A.Row < B.Row;
    if (A.Column != B.Column)
      return A.Column < B.Column;
    return A.Node < B.Node;
  });
  for (std::size_t I = 1; I < ByCell.size(); ++I) {
    const TCell& A = ByCell[I - 1];
    const TCell& B = ByCell[I];
    if (A.Row == B.Row && A.Column == B.Column) {
      throw std::runtime_error(
          QStringLiteral("无法导出xLights模型：%1和%2在同一个点阵格内（第%3行第%4列），"
                         "xLights的模型每格只能有一个灯。请把其中一个灯管移到别的格里。")
              .arg(LampName(Route.Lamps[static_cast<std::size_t>(A.Node)], CharacterTexts),
                   LampName(Route.Lamps[static_cast<std::size_t>(B.Node)], CharacterTexts))
              .arg(A.Row + 1)
              .arg(A.Column + 1)
              .toStdString());
    }
  }

  // The full grid for every version that reads it, up to the cell limit;
  // the compressed form beside it where that is shorter, and alone above
  // the limit. xLights reads CustomModelCompressed when it is not empty and
  // CustomModel otherwise, a grid's rows split at ";" and cells at ",", an
  // empty cell holding no node, a compressed entry "node,row,col" and the
  // grid then as large as its largest row and column
  // (xLights/XmlSerializer/XmlSerializeFunctions.cpp at commit 039519d:
  // ParseCustomModel lines 79-135, ParseCompressed lines 137-188,
  // ParseCustomModelDataFromXml lines 190-199); the size itself from
  // CustomWidth and CustomHeight, else parm1 and parm2
  // (XmlDeserializingModelFactory::DeserializeCustom). Counted in doubles: a grid
  // of lamps far apart may have more cells than 64 bits count.
  const double GridCells = static_cast<double>(Grid.Rows) * static_cast<double>(Grid.Columns);
  double FullLength = static_cast<double>(Grid.Rows) * static_cast<double>(Grid.Columns - 1) +
                      static_cast<double>(Grid.Rows - 1);
  double CompressedLength = -1;
  for (const TCell& C : Cells) {
    const std::int64_t Node = Digits(C.Node + 1);
    FullLength += static_cast<double>(Node);
    CompressedLength += static_cast<double>(Node + Digits(C.Row) + Digits(C.Column) + 3);
  }
  const bool Full = GridCells <= static_cast<double>(kMaxPixelModelGridCells);
  const bool Compressed = !Full || CompressedLength < FullLength;
  if (Note != nullptr) {
    *Note = Full ? QString()
                 : QStringLiteral(
                       "点阵有%1格，超过了%2格，xLights模型只写了压缩格式；"
                       "xLights 2024.13以前的版本读不出这种模型。")
                       .arg(QString::number(GridCells, 'f', 0))
                       .arg(kMaxPixelModelGridCells);
  }
  std::string CompressedData;
  if (Compressed) {
    CompressedData.reserve(static_cast<std::size_t>(CompressedLength));
    for (const TCell& C : Cells) {
      if (!CompressedData.empty()) {
        CompressedData += ';';
      }
      CompressedData += std::to_string(C.Node + 1);
      CompressedData += ',';
      CompressedData += std::to_string(C.Row);
      CompressedData += ',';
      CompressedData += std::to_string(C.Column);
    }
  }
  std::string FullData;
  if (Full) {
    FullData.reserve(static_cast<std::size_t>(FullLength));
    std::size_t Next = 0;
    for (std::int64_t Row = 0; Row < Grid.Rows; ++Row) {
      if (Row > 0) {
        FullData += ';';
      }
      for (std::int64_t Column = 0; Column < Grid.Columns; ++Column) {
        if (Column > 0) {
          FullData += ',';
        }
        if (Next < ByCell.size() && ByCell[Next].Row == Row && ByCell[Next].Column == Column) {
          FullData += std::to_string(ByCell[Next++].Node + 1);
        }
      }
    }
  }

  QByteArray Out;
  QXmlStreamWriter Xml(&Out);
  Xml.setAutoFormatting(true);
  Xml.writeStartDocument();
  Xml.writeStartElement(QStringLiteral("custommodel"));
  Xml.writeAttribute(QStringLiteral("name"), Name);
  Xml.writeAttribute(QStringLiteral("parm1"), QString::number(Grid.Columns));
  Xml.writeAttribute(QStringLiteral("parm2"), QString::number(Grid.Rows));
  Xml.writeAttribute(QStringLiteral("Depth"), QStringLiteral("1"));
  Xml.writeAttribute(QStringLiteral("StringType"), QStringLiteral("RGB Nodes"));
  Xml.writeAttribute(QStringLiteral("Transparency"), QStringLiteral("0"));
  Xml.writeAttribute(QStringLiteral("PixelSize"), QStringLiteral("2"));
  Xml.writeAttribute(QStringLiteral("ModelBrightness"), QStringLiteral("0"));
  Xml.writeAttribute(QStringLiteral("Antialias"), QStringLiteral("1"));
  if (Full) {
    Xml.writeAttribute(QStringLiteral("CustomModel"), QString::fromStdString(FullData));
  }
  if (Compressed) {
    Xml.writeAttribute(QStringLiteral("CustomModelCompressed"),
                       QString::fromStdString(CompressedData));
  }
  Xml.writeAttribute(QStringLiteral("CustomWidth"), QString::number(Grid.Columns));
  Xml.writeAttribute(QStringLiteral("CustomHeight"), QString::number(Grid.Rows));
  Xml.writeAttribute(QStringLiteral("CustomStrings"), QString::number(Route.Chains.size()));
  // Each chain's first node twice: NodeStartK, which xLights reads first
  // for a custom model of several strings, and StringK, which it falls
  // back to and older versions read alone
  // (xLights/models/CustomModel.h, StartNodeAttrName, lines 79-82 at
  // commit 0020494; XmlDeserializingModelFactory::DeserializeCustom).
  for (std::size_t K = 0; K < Route.Chains.size(); ++K) {
    const QString First = QString::number(Route.Chains[K].First + 1);
    Xml.writeAttribute(QStringLiteral("NodeStart%1").arg(K + 1), First);
    Xml.writeAttribute(QStringLiteral("String%1").arg(K + 1), First);
  }
  // xLights takes the width as spanning columns − 1 node spacings and a
  // single column as one (xLights/models/BoxedScreenLocation.cpp,
  // SetMWidth and GetRestorableMWidth), so the lamps' pitch comes out as
  // the lattice's.
  const auto Span = [](std::int64_t Cells, double Pitch) {
    return Cells > 1 ? static_cast<double>(Cells - 1) * Pitch : Pitch;
  };
  Xml.writeStartElement(QStringLiteral("dimensions"));
  Xml.writeAttribute(QStringLiteral("units"), QStringLiteral("mm"));
  Xml.writeAttribute(QStringLiteral("width"), FormatReal(Span(Grid.Columns, Lattice.W)));
  Xml.writeAttribute(QStringLiteral("height"), FormatReal(Span(Grid.Rows, Lattice.H)));
  Xml.writeAttribute(QStringLiteral("depth"), QStringLiteral("0"));
  Xml.writeEndElement();
  Xml.writeEndElement();
  Xml.writeEndDocument();
  return Out;
}

}  // namespace lumidot
