#include "tests/support/accuracy_corpus.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <mutex>
#include <sstream>

#include "core/accuracy.h"
#include "core/parallel.h"
#include "exact/exact.h"
#include "studies/force_accuracy.h"

namespace accuracy_corpus {
namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
// A force below this fraction of the force scale is judged against the fraction: there the
// sheets' forces cancel, and the slices' error of each (1e-4 of it) is all that remains.
constexpr long double kForceScaleFloor = 0.1L;

// splitmix64: the same numbers from the same seed with any standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  long double Unit() { return static_cast<long double>(Next() >> 11) * 0x1p-53L; }
  long double Uniform(long double from, long double to) { return from + (to - from) * Unit(); }
  // Spread evenly over the decades from `from` to `to`.
  long double Decades(long double from, long double to) {
    return from * std::pow(to / from, Unit());
  }
  bool Chance(long double p) { return Unit() < p; }
  long double Sign() { return Chance(0.5L) ? 1 : -1; }

 private:
  std::uint64_t state_;
};

model::MagnetSystem Magnets(Random& r) {
  model::MagnetSystem m;
  m.D12 = r.Decades(1e-3L, 0.1L);
  m.D11 = r.Chance(0.35L) ? 0 : m.D12 * r.Uniform(0.05L, 0.95L);
  m.h1 = m.D12 * r.Decades(0.02L, 20);  // thin discs to long rods
  m.Br1 = r.Uniform(0.1L, 1.5L);
  m.Orient1 = r.Sign();
  m.D22 = m.D12 * r.Decades(0.05L, 20);  // very different sizes
  m.D21 = r.Chance(0.35L) ? 0 : m.D22 * r.Uniform(0.05L, 0.95L);
  m.h2 = m.D22 * r.Decades(0.02L, 20);
  m.Br2 = r.Uniform(0.1L, 1.5L);
  m.s = r.Chance(0.1L) ? 0 : std::fmax(m.D12, m.D22) * r.Decades(1e-3L, 3);
  return m;
}

// Makes one of magnet 2's sheets nearly meet one of magnet 1's in radius.
void NearEqualRadii(Random& r, model::MagnetSystem& m) {
  const long double target = (m.D11 > 0 && r.Chance(0.4L)) ? m.D11 : m.D12;
  const long double off = r.Chance(0.1L) ? 0 : r.Sign() * r.Decades(1e-4L, 0.2L);
  const long double D = target * (1 + off);
  if (r.Chance(0.6L)) {
    m.D22 = D;
    m.D21 = r.Chance(0.4L) ? 0 : m.D22 * r.Uniform(0.05L, 0.95L);
  } else {
    m.D21 = D;
    m.D22 = m.D21 * r.Uniform(1.05L, 3);
  }
  m.h2 = m.D22 * r.Decades(0.02L, 20);
  m.s = r.Chance(0.15L) ? 0 : std::fmax(m.D12, m.D22) * r.Decades(1e-5L, 1);
}

// One magnet in the other's hole, overlapping in height or near it.
void Nested(Random& r, model::MagnetSystem& m) {
  const auto inside = [&](long double hole) {
    return r.Chance(0.3L) ? hole * (1 - r.Decades(1e-4L, 0.05L)) : hole * r.Uniform(0.2L, 1);
  };
  if (r.Chance(0.6L)) {
    m.D11 = m.D12 * r.Uniform(0.3L, 0.95L);
    m.D22 = inside(m.D11);
    m.D21 = r.Chance(0.5L) ? 0 : m.D22 * r.Uniform(0.05L, 0.9L);
  } else {
    m.D21 = m.D22 * r.Uniform(0.3L, 0.95L);
    m.D12 = inside(m.D21);
    m.D11 = r.Chance(0.5L) ? 0 : m.D12 * r.Uniform(0.05L, 0.9L);
  }
  const long double both = m.h1 + m.h2;
  const long double edge = std::fmax(m.D12, m.D22) * r.Decades(1e-6L, 0.3L);
  switch (static_cast<int>(r.Unit() * 4)) {
    case 0:
      m.s = -both * r.Unit();  // overlapping in height
      break;
    case 1:
      m.s = -edge;  // just entering
      break;
    case 2:
      m.s = -both + edge;  // nearly through
      break;
    default:
      m.s = r.Sign() * edge;  // near the entrance either side
      break;
  }
}

long double Bottom(const model::MagnetSystem& m) {
  return -(m.s / 2 + m.h1);
}
long double Top(const model::MagnetSystem& m) {
  return m.s / 2 + m.h2;
}

void PointAnywhere(Random& r, model::MagnetSystem& m) {
  const long double R = std::fmax(m.D12, m.D22) / 2;
  const long double reach = std::fmax(R, Top(m) - Bottom(m)) * 0.5L;
  m.x0 = r.Uniform(0, 2 * R);
  m.z0 = r.Uniform(std::fmin(Bottom(m), Top(m)) - reach, std::fmax(Bottom(m), Top(m)) + reach);
}

void PointBySheet(Random& r, model::MagnetSystem& m) {
  const bool first = r.Chance(0.5L);
  const long double hole = first ? m.D11 : m.D21, outer = first ? m.D12 : m.D22;
  const long double radius = (hole > 0 && r.Chance(0.4L)) ? hole / 2 : outer / 2;
  const long double bottom = first ? -(m.s / 2 + m.h1) : m.s / 2;
  const long double top = first ? -m.s / 2 : m.s / 2 + m.h2;
  const long double spacing = 2 * 3.14159265358979L * radius / 60;
  if (r.Chance(0.05L)) {
    m.x0 = radius;  // on a rim
    m.z0 = r.Chance(0.5L) ? bottom : top;
    return;
  }
  m.x0 = std::fmax(0.0L, radius + spacing * r.Uniform(-3, 3));
  m.z0 = r.Chance(0.5L) ? r.Uniform(bottom, top)
                        : (r.Chance(0.5L) ? bottom : top) + spacing * r.Uniform(-3, 3);
}

void FarPoint(Random& r, model::MagnetSystem& m) {
  const long double d = std::fmax(m.D12, m.D22) * r.Decades(1, 1e6);
  const long double angle = r.Uniform(0, 3.14159265358979L);
  m.x0 = d * std::sin(angle);
  m.z0 = d * std::cos(angle);
}

// The magnets share no volume: overlapping heights only with one in the other's hole.
bool Valid(const model::MagnetSystem& m) {
  const bool overlapping = m.s < 0 && m.s > -(m.h1 + m.h2);
  return m.D11 < m.D12 && m.D21 < m.D22 && m.D12 > 0 && m.D22 > 0 &&
         (!overlapping || m.D22 <= m.D11 || m.D12 <= m.D21);
}

}  // namespace

const char* DrawName(Draw draw) {
  switch (draw) {
    case Draw::kGeneral:
      return "anywhere";
    case Draw::kNearEqualRadii:
      return "near-equal sheet radii";
    case Draw::kNested:
      return "nested rings";
    case Draw::kNearContact:
      return "near contact";
    case Draw::kPointBySheet:
      return "point by a sheet or rim";
    case Draw::kFarApart:
      return "far apart";
    case Draw::kFarPoint:
      return "far field point";
    case Draw::kCount:
      break;
  }
  return "";
}

std::vector<Configuration> MakeCorpus(std::size_t count, std::uint64_t seed) {
  Random r(seed);
  std::vector<Configuration> corpus;
  corpus.reserve(count);
  static constexpr long double kShares[] = {0.22L, 0.22L, 0.16L, 0.1L, 0.16L, 0.07L, 0.07L};
  while (corpus.size() < count) {
    long double pick = r.Unit();
    int draw = 0;
    while (draw < 6 && pick >= kShares[draw]) {
      pick -= kShares[draw++];
    }
    model::MagnetSystem m = Magnets(r);
    switch (static_cast<Draw>(draw)) {
      case Draw::kNearEqualRadii:
        NearEqualRadii(r, m);
        break;
      case Draw::kNested:
        Nested(r, m);
        break;
      case Draw::kNearContact:
        m.s = r.Chance(0.2L) ? 0 : std::fmax(m.D12, m.D22) * r.Decades(1e-6L, 1e-2L);
        break;
      case Draw::kFarApart:
        m.s = std::fmin(1e4L, std::fmax(m.D12, m.D22) * r.Decades(10, 1e5L));
        break;
      default:
        break;
    }
    if (static_cast<Draw>(draw) == Draw::kPointBySheet) {
      PointBySheet(r, m);
    } else if (static_cast<Draw>(draw) == Draw::kFarPoint) {
      FarPoint(r, m);
    } else {
      PointAnywhere(r, m);
    }
    if (!Valid(m)) {
      continue;
    }
    m.dZ = m.s + m.h1 / 2 + m.h2 / 2;
    corpus.push_back({static_cast<Draw>(draw), m});
  }
  return corpus;
}

long double ForceScale(const model::MagnetSystem& m) {
  long double scale = 0;
  for (const long double D1 : {m.D12, m.D11}) {
    for (const long double D2 : {m.D22, m.D21}) {
      if (D1 > 0 && D2 > 0) {
        model::MagnetSystem pair = m;
        pair.D11 = pair.D21 = 0;
        pair.D12 = D1;
        pair.D22 = D2;
        scale += std::fabs(model::F12(pair));
      }
    }
  }
  return scale;
}

long double GrossForce(const model::MagnetSystem& m) {
  const long double dh = m.h2 / 50;
  long double gross = 0;
  for (int i = 0; i < 50; ++i) {
    const long double z = (i + 0.5L) * dh + m.s + m.h1 / 2;  // above magnet 1's centre
    gross += std::fabs(model::Bx1(m, m.D22 / 2, z) * m.D22 - model::Bx1(m, m.D21 / 2, z) * m.D21);
  }
  return m.Br2 / 4e-7L * gross * dh;
}

Outcome Measure(const model::MagnetSystem& m) {
  Outcome o{};
  const long double bx = model::B12x(m, m.x0, m.z0), bz = model::B12z(m, m.x0, m.z0);
  const long double ex = exact::ExactB12x(m, m.x0, m.z0), ez = exact::ExactB12z(m, m.x0, m.z0);
  const long double size = std::hypot(ex, ez), miss = std::hypot(bx - ex, bz - ez);
  o.fieldError = std::isinf(size) ? kInfinity : miss == 0 ? 0 : size == 0 ? kInfinity : miss / size;
  if (std::isnan(o.fieldError)) {
    o.fieldError = kInfinity;
  }
  if (m.Br1 > 0 && m.Br2 > 0) {
    const long double fixed = model::F12(m), exact = exact::ExactF12(m);
    o.forceError =
        fixed == exact
            ? 0
            : std::fabs(fixed - exact) /
                  std::fmax(std::fmax(std::fabs(exact), kForceScaleFloor * ForceScale(m)),
                            1e-12L * GrossForce(m));
    if (std::isnan(o.forceError)) {
      o.forceError = kInfinity;
    }
    // The force as the front ends judge it, against the exact force they compute.
    for (const core::AccuracyFinding& f : studies::JudgeForce(m, fixed)) {
      o.kinds[static_cast<std::size_t>(f.kind)] = true;
    }
  }
  for (const core::AccuracyFinding& f : core::FindFieldAccuracyLimits(m, bx, bz)) {
    o.kinds[static_cast<std::size_t>(f.kind)] = true;
  }
  for (const core::AccuracyFinding& f : core::FindForceAccuracyLimits(m)) {
    o.estimated[static_cast<std::size_t>(f.kind)] = true;
  }
  o.fieldWarned = o.kinds[0] || o.kinds[1];
  o.forceWarned = false;
  for (std::size_t k = 2; k < core::kAccuracyKinds; ++k) {
    o.forceWarned = o.forceWarned || o.kinds[k];
  }
  o.forceEstimated = o.estimated[2] || o.estimated[3];
  return o;
}

std::string PointArguments(const model::MagnetSystem& m) {
  std::ostringstream a;
  a.precision(10);
  a << "--D11 " << m.D11 << " --D12 " << m.D12 << " --h1 " << m.h1 << " --Br1 " << m.Br1
    << " --orient1 " << (m.Orient1 > 0 ? "up" : "down") << " --D21 " << m.D21 << " --D22 " << m.D22
    << " --h2 " << m.h2 << " --Br2 " << m.Br2 << " --s " << m.s << " --x " << m.x0 << " --z "
    << m.z0;
  return a.str();
}

Tally Calibrate(const std::vector<Configuration>& corpus, std::vector<Outcome>* all) {
  std::vector<Outcome> outcomes(corpus.size());
  core::ParallelFor(corpus.size(), [&](std::size_t i) { outcomes[i] = Measure(corpus[i].m); });
  if (all != nullptr) {
    *all = outcomes;
  }
  Tally t;
  t.configurations = corpus.size();
  for (std::size_t i = 0; i < corpus.size(); ++i) {
    const Outcome& o = outcomes[i];
    const bool fieldOff = o.fieldError > core::kAccuracyLimit;
    const bool forceOff = o.forceError > core::kAccuracyLimit;
    const int draw = static_cast<int>(corpus[i].draw);
    ++t.drawn[draw];
    t.fieldOff += fieldOff;
    t.forceOff += forceOff;
    t.fieldWarned += o.fieldWarned;
    t.forceWarned += o.forceWarned;
    t.fieldFalseAlarms += o.fieldWarned && !fieldOff;
    t.forceFalseAlarms += o.forceWarned && !forceOff;
    t.forceEstimated += o.forceEstimated;
    t.forceEstimateFalse += o.forceEstimated && !forceOff;
    t.forceEstimateMissed += forceOff && !o.forceEstimated;
    const bool fieldMissed = fieldOff && !o.fieldWarned, forceMissed = forceOff && !o.forceWarned;
    if (fieldMissed) {
      ++t.fieldMissed;
      t.worstFieldMiss = std::fmax(t.worstFieldMiss, o.fieldError);
    }
    if (forceMissed) {
      ++t.forceMissed;
      t.worstForceMiss = std::fmax(t.worstForceMiss, o.forceError);
    }
    if ((fieldMissed || forceMissed)) {
      ++t.drawMissed[draw];
      if (t.missExamples.size() < 12) {
        std::ostringstream e;
        e.precision(3);
        e << "field " << static_cast<double>(o.fieldError) << ", force "
          << static_cast<double>(o.forceError) << ": " << PointArguments(corpus[i].m);
        t.missExamples.push_back(e.str());
      }
    }
    for (std::size_t k = 0; k < core::kAccuracyKinds; ++k) {
      if (o.kinds[k] || o.estimated[k]) {
        ++t.kindWarned[k];
        t.kindFalse[k] += k < 2 ? !fieldOff : !forceOff;
      }
    }
  }
  return t;
}

std::string TallyTable(const Tally& t) {
  std::ostringstream s;
  s.precision(3);
  const auto percent = [](std::size_t part, std::size_t whole) {
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
  };
  s << "| result | off by > 1 % | missed (worst) | warned | false alarms |\n"
    << "|---|---|---|---|---|\n"
    << "| field (estimated) | " << t.fieldOff << " | " << t.fieldMissed << " ("
    << static_cast<double>(100 * t.worstFieldMiss) << " %) | " << t.fieldWarned << " | "
    << t.fieldFalseAlarms << " (" << percent(t.fieldFalseAlarms, t.fieldWarned) << " %) |\n"
    << "| force (against the exact force) | " << t.forceOff << " | " << t.forceMissed << " ("
    << static_cast<double>(100 * t.worstForceMiss) << " %) | " << t.forceWarned << " | "
    << t.forceFalseAlarms << " (" << percent(t.forceFalseAlarms, t.forceWarned) << " %) |\n"
    << "| force (geometric estimate, where no exact force) | " << t.forceOff << " | "
    << t.forceEstimateMissed << " | " << t.forceEstimated << " | " << t.forceEstimateFalse << " ("
    << percent(t.forceEstimateFalse, t.forceEstimated) << " %) |\n\n";
  static constexpr const char* kKinds[] = {
      "field point near a sheet",       "field point far away",
      "sheets near (force, estimated)", "magnets far apart (force, estimated)",
      "force off, sheets near",         "force off, magnets far apart",
      "force off, no reason estimated"};
  static_assert(std::size(kKinds) == core::kAccuracyKinds);
  s << "| warning | fired | of which within 1 % |\n|---|---|---|\n";
  for (std::size_t k = 0; k < core::kAccuracyKinds; ++k) {
    s << "| " << kKinds[k] << " | " << t.kindWarned[k] << " | " << t.kindFalse[k] << " ("
      << percent(t.kindFalse[k], t.kindWarned[k]) << " %) |\n";
  }
  s << "\n| drawn for | configurations | missed |\n|---|---|---|\n";
  for (int d = 0; d < static_cast<int>(Draw::kCount); ++d) {
    s << "| " << DrawName(static_cast<Draw>(d)) << " | " << t.drawn[d] << " | " << t.drawMissed[d]
      << " |\n";
  }
  return s.str();
}

}  // namespace accuracy_corpus
