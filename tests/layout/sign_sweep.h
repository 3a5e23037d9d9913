// The measures a sign maker's shop checks a cut by, for tests over many
// characters: lamps cut by their own outline, outlines that cross or touch
// themselves, and the farthest point of a stroke from every lamp of its
// character (a dark bar).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "document/character.h"
#include "document/stroke.h"
#include "geometry/point.h"
#include "layout/distance_field.h"
#include "layout/outline_checks.h"
#include "layout/row_scan.h"

namespace lumidot {

// Common characters of shop signs: greetings, trades and goods.
inline const char kSignCharacters[] =
    "欢迎光临中国餐厅酒店银行超市美发烟茶叶水果蔬菜鲜花药房诊所医院宾馆旅社招待网吧书文具五金建"
    "材家电手机通讯维修洗车汽配件加油站停场快面火锅烧烤小吃饺子包早点奶咖啡蛋糕烘焙服装鞋业箱眼"
    "镜珠宝黄钟表化妆品母婴用体育健身游泳足浴按摩容甲理婚纱摄影照相打印复广告饰灯窗帘布艺床";

// Even-odd inside test with a ray toward growing x; a point on an edge may
// count either way.
inline bool InsideOutline(const TFloatPoint& P, const std::vector<TFloatPoint>& Outline) {
  bool inside = false;
  for (std::size_t i = 0; i + 1 < Outline.size(); ++i) {
    const TFloatPoint& A = Outline[i];
    const TFloatPoint& B = Outline[i + 1];
    if ((A.Y > P.Y) != (B.Y > P.Y)) {
      const double x = A.X + (P.Y - A.Y) * (B.X - A.X) / (B.Y - A.Y);
      if (x > P.X)
        inside = !inside;
    }
  }
  return inside;
}

// How far the lamp's circle of radius R stays clear of the stroke's edge:
// positive inside the main outline and outside every hole, negative when
// the edge cuts the circle or the circle lies outside the stroke.
inline double LampClearance(const TStroke& Stroke, const TFloatPoint& Centre, double R) {
  const auto side = [&](const std::vector<TFloatPoint>& Outline, bool WantInside) {
    const double d = DistanceToOutline(Centre, Outline);
    const bool in = InsideOutline(Centre, Outline);
    return (in == WantInside ? d : -d) - R;
  };
  double clearance = side(Stroke.FMainOutline.FPoints, true);
  for (const auto& hole : Stroke.FHoles)
    clearance = std::min(clearance, side(hole->FPoints, false));
  return clearance;
}

// The lamps of the stroke whose clearance is below Required (less 1e-6 mm).
inline int LampsCrossingOutline(const TStroke& Stroke, double Diameter, double Required = 0) {
  int count = 0;
  for (const auto& lamp : Stroke.FLamps)
    if (LampClearance(Stroke, lamp->Centre(Diameter), Diameter / 2) < Required - 1e-6)
      ++count;
  return count;
}

namespace sweep_detail {

inline double Cross(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C) {
  return (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
}

// Whether the segments AB and CD share a point (within 1e-9 mm).
inline bool SegmentsMeet(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C,
                         const TFloatPoint& D) {
  const double d1 = Cross(A, B, C), d2 = Cross(A, B, D);
  const double d3 = Cross(C, D, A), d4 = Cross(C, D, B);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  constexpr double kTouch = 1e-9;
  return DistanceToSegment(C, A, B) <= kTouch || DistanceToSegment(D, A, B) <= kTouch ||
         DistanceToSegment(A, C, D) <= kTouch || DistanceToSegment(B, C, D) <= kTouch;
}

}  // namespace sweep_detail

// Pairs of edges of the closed vertex list that cross or touch, other than
// neighbours; repeated vertices count once.
inline int MeetingEdgePairs(const std::vector<TFloatPoint>& Outline) {
  std::vector<TFloatPoint> p;
  for (const TFloatPoint& v : Outline)
    if (p.empty() || std::hypot(v.X - p.back().X, v.Y - p.back().Y) > 1e-9)
      p.push_back(v);
  while (p.size() > 1 && std::hypot(p.front().X - p.back().X, p.front().Y - p.back().Y) <= 1e-9)
    p.pop_back();
  const std::size_t n = p.size();
  if (n < 4)
    return 0;
  p.push_back(p.front());
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double minX = std::min(p[i].X, p[i + 1].X), maxX = std::max(p[i].X, p[i + 1].X);
    const double minY = std::min(p[i].Y, p[i + 1].Y), maxY = std::max(p[i].Y, p[i + 1].Y);
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1)
        continue;
      if (std::max(p[j].X, p[j + 1].X) < minX - 1e-9 ||
          std::min(p[j].X, p[j + 1].X) > maxX + 1e-9 ||
          std::max(p[j].Y, p[j + 1].Y) < minY - 1e-9 || std::min(p[j].Y, p[j + 1].Y) > maxY + 1e-9)
        continue;
      if (sweep_detail::SegmentsMeet(p[i], p[i + 1], p[j], p[j + 1]))
        ++count;
    }
  }
  return count;
}

// The farthest any point of the strokes of Region lies from the nearest
// lamp of Word, over the points of parts at least MinWidth wide (points
// within MinWidth / 2 of a point MinWidth / 2 clear of the edge), sampled
// every Step mm. Region is the character as its glyph drew it (before the
// push-out), or Word itself. Per stroke of Region in Farthest (0 for a
// stroke without such points), the largest of them returned, and where.
inline double FarthestDarkPoint(const TCharacter& Word, const TCharacter& Region, double Diameter,
                                double MinWidth, double Step,
                                std::vector<double>* Farthest = nullptr,
                                TFloatPoint* Where = nullptr) {
  const int strokes = Region.FStrokes.Count();
  if (Farthest)
    Farthest->assign(static_cast<std::size_t>(strokes), 0.0);
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  for (const auto& stroke : Region.FStrokes)
    for (const TFloatPoint& v : stroke->FMainOutline.FPoints) {
      minX = std::min(minX, v.X);
      maxX = std::max(maxX, v.X);
      minY = std::min(minY, v.Y);
      maxY = std::max(maxY, v.Y);
    }
  if (!(minX < maxX) || !(minY < maxY))
    return 0;
  // The lamps too, so one beside a part counts.
  for (const auto& stroke : Word.FStrokes)
    for (const auto& lamp : stroke->FLamps) {
      const TFloatPoint c = lamp->Centre(Diameter);
      minX = std::min(minX, c.X);
      maxX = std::max(maxX, c.X);
      minY = std::min(minY, c.Y);
      maxY = std::max(maxY, c.Y);
    }
  // One sample of background on every side.
  const std::size_t columns = static_cast<std::size_t>((maxX - minX) / Step) + 3;
  const std::size_t rows = static_cast<std::size_t>((maxY - minY) / Step) + 3;
  std::vector<double> xs(columns), ys(rows);
  for (std::size_t c = 0; c < columns; ++c)
    xs[c] = minX + (static_cast<double>(c) - 1) * Step;
  for (std::size_t r = 0; r < rows; ++r)
    ys[r] = minY + (static_cast<double>(r) - 1) * Step;
  std::vector<int> owner(columns * rows, -1);
  std::vector<std::uint8_t> outside(columns * rows, 1);
  for (int s = 0; s < strokes; ++s) {
    const std::vector<bool> in = AcceptedCentres(*Region.FStrokes.Items(s), ys, xs);
    for (std::size_t k = 0; k < in.size(); ++k)
      if (in[k] && owner[k] < 0) {
        owner[k] = s;
        outside[k] = 0;
      }
  }
  const std::vector<double> edge = SquaredDistances(outside, columns, rows);
  // Centres of the disks of diameter MinWidth that fit in a stroke.
  std::vector<std::uint8_t> centre(columns * rows, 0);
  const double half = MinWidth / 2;
  for (std::size_t k = 0; k < centre.size(); ++k)
    centre[k] = owner[k] >= 0 && std::sqrt(edge[k]) * Step - Step / 2 >= half;
  const std::vector<double> covered = SquaredDistances(centre, columns, rows);
  std::vector<std::uint8_t> lamps(columns * rows, 0);
  for (const auto& stroke : Word.FStrokes)
    for (const auto& lamp : stroke->FLamps) {
      const TFloatPoint c = lamp->Centre(Diameter);
      const double col = std::round((c.X - minX) / Step + 1);
      const double row = std::round((c.Y - minY) / Step + 1);
      if (col >= 0 && row >= 0 && col < static_cast<double>(columns) &&
          row < static_cast<double>(rows))
        lamps[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(col)] = 1;
    }
  const std::vector<double> lit = SquaredDistances(lamps, columns, rows);
  double farthest = 0;
  for (std::size_t k = 0; k < owner.size(); ++k) {
    if (owner[k] < 0 || std::sqrt(covered[k]) * Step > half)
      continue;
    const double d =
        lit[k] >= kFar ? std::numeric_limits<double>::infinity() : std::sqrt(lit[k]) * Step;
    if (d > farthest && Where)
      *Where = {xs[k % columns], ys[k / columns]};
    farthest = std::max(farthest, d);
    if (Farthest) {
      double& f = (*Farthest)[static_cast<std::size_t>(owner[k])];
      f = std::max(f, d);
    }
  }
  return farthest;
}

}  // namespace lumidot
