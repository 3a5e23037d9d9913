// Making an SVG drawing safe to render. One pass of a stream reader copies
// the drawing element by element into a writer, leaving out what reaches
// outside the file and counting elements and depth as it goes; the element
// graph (children and internal references) is then walked with a stack of
// its own for the depth and the count every reuse adds.
#include "outline/svg_source.h"

#include <zlib.h>

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "document/limits.h"

namespace lumidot {

namespace {

std::runtime_error SourceError(const QString& Text) {
  return std::runtime_error(Text.toStdString());
}

std::runtime_error NotSvg(const QString& Source) {
  return SourceError(QStringLiteral("“%1”不是 SVG 图形文件，无法导入").arg(Source));
}

std::runtime_error TooLarge(const QString& Source) {
  return SourceError(QStringLiteral("图形文件“%1”解压后超过 %2 MB，无法导入")
                         .arg(Source)
                         .arg(kMaxArtworkBytes / (1024 * 1024)));
}

std::runtime_error TooDeep(const QString& Source) {
  return SourceError(
      QStringLiteral("图形文件“%1”嵌套过深（分组、嵌套图形与引用超过 %2 层），无法导入")
          .arg(Source)
          .arg(kMaxArtworkNesting));
}

std::runtime_error TooMany(const QString& Source) {
  return SourceError(
      QStringLiteral("图形文件“%1”的元素过多（超过 %2 个，重复引用的也计在内），无法导入")
          .arg(Source)
          .arg(kMaxArtworkElements));
}

// What an element left out is called in the warning.
QString KindName(QStringView Local) {
  static const std::array<std::pair<const char*, const char*>, 12> kNames{{
      {"image", "图片"},
      {"feImage", "图片"},
      {"use", "引用"},
      {"rect", "矩形"},
      {"circle", "圆"},
      {"ellipse", "椭圆"},
      {"path", "路径"},
      {"polygon", "多边形"},
      {"polyline", "折线"},
      {"g", "分组"},
      {"svg", "嵌套图形"},
      {"text", "文字"},
  }};
  for (const auto& [Name, Kind] : kNames) {
    if (Local == QLatin1String(Name))
      return QString::fromUtf8(Kind);
  }
  return QStringLiteral("图形");
}

bool IsGzip(const QByteArray& Bytes) {
  return Bytes.size() >= 2 && static_cast<unsigned char>(Bytes[0]) == 0x1f &&
         static_cast<unsigned char>(Bytes[1]) == 0x8b;
}

// Inflates a gzip stream a piece at a time, refusing it as soon as the
// output passes the limit: a small file cannot make a huge one in memory.
QByteArray Inflate(const QByteArray& Bytes, const QString& Source) {
  if (Bytes.size() > kMaxArtworkBytes)
    throw TooLarge(Source);
  z_stream Stream{};
  // 16: a gzip wrapper.
  if (inflateInit2(&Stream, 16 + MAX_WBITS) != Z_OK)
    throw NotSvg(Source);
  struct TEnd {
    z_stream& S;
    ~TEnd() { inflateEnd(&S); }
  } End{Stream};
  Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Bytes.constData()));
  Stream.avail_in = static_cast<uInt>(Bytes.size());
  constexpr qsizetype kPiece = 1 << 20;
  QByteArray Out;
  for (;;) {
    const qsizetype Have = Out.size();
    if (Have > kMaxArtworkBytes)
      throw TooLarge(Source);
    const qsizetype Room = std::min<qsizetype>(kPiece, kMaxArtworkBytes + 1 - Have);
    Out.resize(Have + Room);
    Stream.next_out = reinterpret_cast<Bytef*>(Out.data() + Have);
    Stream.avail_out = static_cast<uInt>(Room);
    const int Result = inflate(&Stream, Z_NO_FLUSH);
    Out.resize(Have + Room - static_cast<qsizetype>(Stream.avail_out));
    if (Result == Z_STREAM_END)
      break;
    // A damaged stream, or one cut short.
    if (Result != Z_OK)
      throw NotSvg(Source);
  }
  if (Out.size() > kMaxArtworkBytes)
    throw TooLarge(Source);
  return Out;
}

QStringView LocalName(QStringView Name) {
  const qsizetype Colon = Name.lastIndexOf(QLatin1Char(':'));
  return Colon < 0 ? Name : Name.mid(Colon + 1);
}

// Elements whose content the renderer would fetch from elsewhere or that
// never paint a filled shape of ours; left out whole.
bool IsLeftOutElement(QStringView Local) {
  static const QStringList kNames{
      QStringLiteral("image"),  QStringLiteral("feImage"),       QStringLiteral("foreignObject"),
      QStringLiteral("script"), QStringLiteral("animation"),     QStringLiteral("video"),
      QStringLiteral("audio"),  QStringLiteral("font-face-uri"), QStringLiteral("iframe"),
      QStringLiteral("mask"),
  };
  return kNames.contains(Local);
}

// Replaces every url(...) that names something outside the file by none,
// noting each in LeftOut; references within the file (#id) stay.
QString KeepInternalUrls(const QString& Text, QStringList& LeftOut) {
  if (!Text.contains(QLatin1String("url"), Qt::CaseInsensitive))
    return Text;
  static const QRegularExpression kUrl(QStringLiteral(R"(url\(\s*(['"]?)([^'")]*)\1\s*\))"),
                                       QRegularExpression::CaseInsensitiveOption);
  QString Out;
  qsizetype From = 0;
  for (QRegularExpressionMatchIterator It = kUrl.globalMatch(Text); It.hasNext();) {
    const QRegularExpressionMatch Match = It.next();
    const QString Target = Match.captured(2).trimmed();
    if (Target.startsWith(QLatin1Char('#')))
      continue;
    Out += QStringView(Text).mid(From, Match.capturedStart() - From);
    Out += QLatin1String("none");
    From = Match.capturedEnd();
    LeftOut.append(QStringLiteral("外部引用“%1”（未打开）").arg(Target));
  }
  Out += QStringView(Text).mid(From);
  return Out;
}

// A style sheet without its @import rules, each noted in LeftOut.
QString WithoutImports(const QString& Css, QStringList& LeftOut) {
  if (!Css.contains(QLatin1String("@import"), Qt::CaseInsensitive))
    return KeepInternalUrls(Css, LeftOut);
  static const QRegularExpression kImport(QStringLiteral(R"(@import[^;]*;?)"),
                                          QRegularExpression::CaseInsensitiveOption);
  QString Out = Css;
  for (QRegularExpressionMatchIterator It = kImport.globalMatch(Css); It.hasNext();)
    LeftOut.append(QStringLiteral("样式表“%1”（未打开）").arg(It.next().captured(0).trimmed()));
  Out.remove(kImport);
  return KeepInternalUrls(Out, LeftOut);
}

bool MasksInStyle(const QString& Style) {
  static const QRegularExpression kMask(QStringLiteral(R"((^|;)\s*mask\s*:\s*(?!none\s*(;|$)))"),
                                        QRegularExpression::CaseInsensitiveOption);
  return Style.contains(kMask);
}

// One element kept: its parent and the element it refers to by #id.
struct TElement {
  int Parent = -1;
  QString Ref;
};

// Walks the graph of children and references from every top element with
// a stack of its own: the longest path down (the recursion painting takes)
// and the elements painted, each reuse counted with all it holds.
void CheckGraph(const std::vector<TElement>& Elements, const QHash<QString, int>& Ids,
                const QString& Source) {
  const auto N = static_cast<int>(Elements.size());
  std::vector<int> Target(Elements.size(), -1);
  std::vector<int> ChildStart(Elements.size() + 1, 0);
  for (int i = 0; i < N; ++i) {
    const TElement& E = Elements[static_cast<std::size_t>(i)];
    if (!E.Ref.isEmpty())
      Target[static_cast<std::size_t>(i)] = Ids.value(E.Ref, -1);
    if (E.Parent >= 0)
      ++ChildStart[static_cast<std::size_t>(E.Parent) + 1];
  }
  for (std::size_t i = 1; i < ChildStart.size(); ++i)
    ChildStart[i] += ChildStart[i - 1];
  std::vector<int> Children(static_cast<std::size_t>(ChildStart.back()));
  {
    std::vector<int> Fill(ChildStart.begin(), ChildStart.end() - 1);
    for (int i = 0; i < N; ++i) {
      const int Parent = Elements[static_cast<std::size_t>(i)].Parent;
      if (Parent >= 0)
        Children[static_cast<std::size_t>(Fill[static_cast<std::size_t>(Parent)]++)] = i;
    }
  }
  // The edges of element i: its children, then what it refers to.
  const auto EdgeCount = [&](int i) {
    const auto I = static_cast<std::size_t>(i);
    return ChildStart[I + 1] - ChildStart[I] + (Target[I] >= 0 ? 1 : 0);
  };
  const auto Edge = [&](int i, int k) {
    const auto I = static_cast<std::size_t>(i);
    const int Own = ChildStart[I + 1] - ChildStart[I];
    return k < Own ? Children[static_cast<std::size_t>(ChildStart[I] + k)] : Target[I];
  };
  enum : std::uint8_t { kNew, kOpen, kDone };
  std::vector<std::uint8_t> State(Elements.size(), kNew);
  std::vector<int> Depth(Elements.size(), 0);
  std::vector<std::int64_t> Painted(Elements.size(), 0);
  constexpr std::int64_t kCap = kMaxArtworkElements + 1;
  struct TFrame {
    int Node;
    int Next;
  };
  std::vector<TFrame> Stack;
  for (int Top = 0; Top < N; ++Top) {
    if (Elements[static_cast<std::size_t>(Top)].Parent >= 0 ||
        State[static_cast<std::size_t>(Top)] != kNew)
      continue;
    Stack.push_back({Top, 0});
    State[static_cast<std::size_t>(Top)] = kOpen;
    while (!Stack.empty()) {
      TFrame& Frame = Stack.back();
      if (Frame.Next < EdgeCount(Frame.Node)) {
        const int Next = Edge(Frame.Node, Frame.Next++);
        const std::uint8_t Seen = State[static_cast<std::size_t>(Next)];
        if (Seen == kOpen)
          throw SourceError(QStringLiteral("图形文件“%1”中的引用构成循环，无法导入").arg(Source));
        if (Seen == kNew) {
          State[static_cast<std::size_t>(Next)] = kOpen;
          Stack.push_back({Next, 0});
        }
        continue;
      }
      const int Node = Frame.Node;
      Stack.pop_back();
      int Deepest = 0;
      std::int64_t Sum = 1;
      for (int k = 0; k < EdgeCount(Node); ++k) {
        const auto Below = static_cast<std::size_t>(Edge(Node, k));
        Deepest = std::max(Deepest, Depth[Below]);
        Sum = std::min(kCap, Sum + Painted[Below]);
      }
      const auto I = static_cast<std::size_t>(Node);
      Depth[I] = Deepest + 1;
      Painted[I] = Sum;
      State[I] = kDone;
      if (Depth[I] > kMaxArtworkNesting)
        throw TooDeep(Source);
      if (Sum > kMaxArtworkElements)
        throw TooMany(Source);
    }
  }
}

}  // namespace

TSafeDrawing MakeSafeDrawing(const QByteArray& Bytes, const QString& Source) {
  const QByteArray Plain = IsGzip(Bytes) ? Inflate(Bytes, Source) : Bytes;
  if (Plain.size() > kMaxArtworkBytes)
    throw TooLarge(Source);

  TSafeDrawing Safe;
  QXmlStreamReader Reader(Plain);
  // Names as written (prefix included), so the copy says what the file says.
  Reader.setNamespaceProcessing(false);
  QXmlStreamWriter Writer(&Safe.FBytes);
  Writer.writeStartDocument();

  std::vector<TElement> Elements;
  QHash<QString, int> Ids;
  struct TOpen {
    int Index;
    bool Style;
  };
  std::vector<TOpen> Open;
  // Inside an element left out: how deep.
  int LeftOutDepth = 0;
  std::int64_t Count = 0;
  while (!Reader.atEnd()) {
    switch (Reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (++Count > kMaxArtworkElements)
          throw TooMany(Source);
        if (static_cast<std::int64_t>(Open.size()) + LeftOutDepth + 1 > kMaxArtworkNesting)
          throw TooDeep(Source);
        if (LeftOutDepth > 0) {
          ++LeftOutDepth;
          break;
        }
        const QString Name = Reader.qualifiedName().toString();
        const QStringView Local = LocalName(Name);
        QXmlStreamAttributes Kept;
        QString Ref;
        QString Id;
        QString Why;
        for (const QXmlStreamAttribute& A : Reader.attributes()) {
          const QString AttributeName = A.qualifiedName().toString();
          const QStringView AttributeLocal = LocalName(AttributeName);
          QString Value = A.value().toString();
          if (AttributeLocal == QLatin1String("href")) {
            const QString Target = Value.trimmed();
            if (Target.startsWith(QLatin1Char('#'))) {
              Ref = Target.mid(1);
            } else {
              // A link's target is never opened; anything else naming
              // another file is left out with it.
              if (Local != QLatin1String("a") && Why.isEmpty())
                Why =
                    Target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)
                        ? QStringLiteral("内嵌的%1").arg(KindName(Local))
                        : QStringLiteral("%1“%2”（未打开）").arg(KindName(Local), Target.left(200));
              continue;
            }
          } else if (AttributeLocal == QLatin1String("id")) {
            Id = Value;
          } else if (AttributeLocal == QLatin1String("mask")) {
            if (Value.trimmed() != QLatin1String("none") && Why.isEmpty())
              Why = QStringLiteral("被遮罩的%1").arg(KindName(Local));
          } else if (AttributeLocal == QLatin1String("style")) {
            if (MasksInStyle(Value) && Why.isEmpty())
              Why = QStringLiteral("被遮罩的%1").arg(KindName(Local));
            Value = KeepInternalUrls(Value, Safe.FLeftOut);
          } else {
            Value = KeepInternalUrls(Value, Safe.FLeftOut);
          }
          Kept.append(AttributeName, Value);
        }
        if (IsLeftOutElement(Local) || !Why.isEmpty()) {
          if (!Why.isEmpty())
            Safe.FLeftOut.append(Why);
          else if (Local == QLatin1String("image"))
            Safe.FLeftOut.append(QStringLiteral("图片"));
          LeftOutDepth = 1;
          break;
        }
        const auto Index = static_cast<int>(Elements.size());
        Elements.push_back({Open.empty() ? -1 : Open.back().Index, Ref});
        if (!Id.isEmpty())
          Ids.insert(Id, Index);
        Open.push_back({Index, Local == QLatin1String("style")});
        Writer.writeStartElement(Name);
        Writer.writeAttributes(Kept);
        break;
      }
      case QXmlStreamReader::EndElement:
        if (LeftOutDepth > 0) {
          --LeftOutDepth;
        } else {
          Open.pop_back();
          Writer.writeEndElement();
        }
        break;
      case QXmlStreamReader::Characters: {
        if (LeftOutDepth > 0 || Open.empty())
          break;
        if (Open.back().Style) {
          const QString Css = WithoutImports(Reader.text().toString(), Safe.FLeftOut);
          Reader.isCDATA() ? Writer.writeCDATA(Css) : Writer.writeCharacters(Css);
        } else {
          Reader.isCDATA() ? Writer.writeCDATA(Reader.text().toString())
                           : Writer.writeCharacters(Reader.text().toString());
        }
        break;
      }
      case QXmlStreamReader::ProcessingInstruction:
        // A linked style sheet would be read from disk.
        if (Reader.processingInstructionTarget() == QLatin1String("xml-stylesheet"))
          Safe.FLeftOut.append(QStringLiteral("样式表“%1”（未打开）")
                                   .arg(Reader.processingInstructionData().toString().trimmed()));
        break;
      default:
        // The document type, comments and entities the reader left
        // unresolved are not copied.
        break;
    }
  }
  if (Reader.hasError())
    throw NotSvg(Source);
  Writer.writeEndDocument();
  CheckGraph(Elements, Ids, Source);
  return Safe;
}

}  // namespace lumidot
