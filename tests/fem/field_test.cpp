// The real magnets' field at points (exact::RealB12) against the finite-element table
// reference_fields.csv, the cases' magnets read from reference_forces.csv: the ideal field first
// (the finite elements' own error at mu_r = 1), then the real field, its change from the ideal
// one, and H inside the magnets. Run as: fem_field_test FORCES.csv FIELDS.csv.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact/constants.h"
#include "exact/exact.h"
#include "exact/real_field.h"
#include "model/model.h"

namespace {

std::string forcesPath, fieldsPath;

// Rows of a CSV file after its # comments, each a map from the header's names.
std::vector<std::map<std::string, std::string>> ReadTable(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::map<std::string, std::string>> rows;
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::vector<std::string> cells;
    std::stringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) {
      cells.push_back(cell);
    }
    if (names.empty()) {
      names = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i) {
      row[names[i]] = cells[i];
    }
    rows.push_back(row);
  }
  return rows;
}

long double Number(const std::map<std::string, std::string>& row, const std::string& name) {
  return std::strtold(row.at(name).c_str(), nullptr);
}

struct Case {
  model::MagnetSystem m;
  long double mur1, mur2;
};

std::map<std::string, Case> Cases() {
  std::map<std::string, Case> cases;
  for (const auto& row : ReadTable(forcesPath)) {
    Case c;
    c.m.D11 = Number(row, "D11");
    c.m.D12 = Number(row, "D12");
    c.m.h1 = Number(row, "h1");
    c.m.Br1 = Number(row, "Br1");
    c.m.Orient1 = row.at("orient1") == "up" ? 1 : -1;
    c.m.D21 = Number(row, "D21");
    c.m.D22 = Number(row, "D22");
    c.m.h2 = Number(row, "h2");
    c.m.Br2 = Number(row, "Br2");
    c.m.s = Number(row, "s");
    c.m.dZ = (c.m.s + c.m.h1 / 2) + c.m.h2 / 2;
    c.mur1 = Number(row, "mur1");
    c.mur2 = Number(row, "mur2");
    cases[row.at("name")] = c;
  }
  return cases;
}

// The magnetisation's direction (+1, -1) of the magnet the point lies in, 0 outside both.
long double InsideOrientation(const model::MagnetSystem& m, long double x, long double z) {
  const auto across = [&](long double hole, long double outer) {
    return (hole > 0 ? x > hole / 2 : x >= 0) && x < outer / 2;
  };
  if (z > -(m.s / 2 + m.h1) && z < -m.s / 2 && across(m.D11, m.D12)) {
    return m.Orient1;
  }
  return z > m.s / 2 && z < m.s / 2 + m.h2 && across(m.D21, m.D22) ? 1 : 0;
}

// The finite elements' point values against the exact field of the ideal magnets, relative to
// its magnitude: second-order elements at the table's mesh, whose elements grow away from the
// magnets (1.8e-3 at the far points, 3e-4 at most near and inside them).
constexpr long double kIdealTolerance = 2e-3L;
// The first order leaves out the induced charges' own induced charges, chi^2 of the field: the
// real field against the finite elements' with the magnets' mu_r, relative to its magnitude (inside
// a magnet the larger of |B| and mu0 |H|), in units of chi^2 (chi the larger of the two), and H
// inside a magnet likewise.
constexpr long double kRealPerChi2 = 1.5;
constexpr long double kHPerChi2 = 1.2;
// The change from the ideal field against the finite elements' (each from its own ideal field,
// which takes the finite elements' discretisation out), relative to its size, per chi: of B
// outside the magnets, of H inside.
constexpr long double kChangePerChi = 1.5;

TEST(FemField, RealFieldAgreesWithFiniteElements) {
  const std::map<std::string, Case> cases = Cases();
  const auto rows = ReadTable(fieldsPath);
  ASSERT_GT(rows.size(), 40u);
  std::printf("%-18s %-18s %10s %10s %10s %10s\n", "case", "point", "ideal", "real", "change",
              "H inside");
  long double worstIdeal = 0, worstReal = 0, worstChange = 0, worstH = 0;
  for (const auto& row : rows) {
    const Case& c = cases.at(row.at("case"));
    const long double x = Number(row, "x"), z = Number(row, "z");
    SCOPED_TRACE(row.at("case") + " " + row.at("point"));
    const long double bx = exact::ExactB12x(c.m, x, z), bz = exact::ExactB12z(c.m, x, z);
    const exact::RealField r = exact::RealB12(c.m, c.mur1, c.mur2, x, z);
    const long double femIdealX = Number(row, "Bx_fem_ideal"),
                      femIdealZ = Number(row, "Bz_fem_ideal");
    const long double femX = Number(row, "Bx_fem"), femZ = Number(row, "Bz_fem");
    const long double femHx = Number(row, "Hx_fem"), femHz = Number(row, "Hz_fem");
    // Inside a magnet B = mu0 mu_r H + Br is a difference of terms as large as mu0 H: the scale.
    const long double magnitude =
        std::fmax(std::hypot(femX, femZ), exact::kMu0 * std::hypot(femHx, femHz));
    const long double ideal = std::hypot(bx - femIdealX, bz - femIdealZ) / magnitude;
    const long double real = std::hypot(r.Bx - femX, r.Bz - femZ) / magnitude;
    const long double chi = std::fmax(c.mur1, c.mur2) - 1;
    const long double orientation = InsideOrientation(c.m, x, z);
    long double change = 0, h = 0;
    if (orientation == 0) {
      const long double femChangeX = femX - femIdealX, femChangeZ = femZ - femIdealZ;
      change = std::hypot((r.Bx - bx) - femChangeX, (r.Bz - bz) - femChangeZ) /
               std::hypot(femChangeX, femChangeZ);
    } else {
      // Inside, H's change, the ideal finite elements' H being (B - Br m) / mu0.
      const long double br =
          orientation * (orientation == c.m.Orient1 && z < 0 ? c.m.Br1 : c.m.Br2);
      const long double idealHx = femIdealX / exact::kMu0, idealHz = (femIdealZ - br) / exact::kMu0;
      const long double h0x = bx / exact::kMu0, h0z = (bz - br) / exact::kMu0;
      change = std::hypot((r.Hx - h0x) - (femHx - idealHx), (r.Hz - h0z) - (femHz - idealHz)) /
               std::hypot(femHx - idealHx, femHz - idealHz);
      h = std::hypot(r.Hx - femHx, r.Hz - femHz) / std::hypot(femHx, femHz);
      EXPECT_LT(h, kHPerChi2 * chi * chi);
    }
    std::printf("%-18s %-18s %10.2Le %10.2Le %10.2Le %10.2Le\n", row.at("case").c_str(),
                row.at("point").c_str(), ideal, real, change, h);
    EXPECT_LT(ideal, kIdealTolerance);
    EXPECT_LT(real, kRealPerChi2 * chi * chi);
    EXPECT_LT(change, kChangePerChi * chi);
    worstIdeal = std::fmax(worstIdeal, ideal);
    worstReal = std::fmax(worstReal, real);
    worstChange = std::fmax(worstChange, change);
    worstH = std::fmax(worstH, h);
  }
  std::printf("worst: ideal %.2Le, real %.2Le, change %.2Le, H inside %.2Le\n", worstIdeal,
              worstReal, worstChange, worstH);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: fem_field_test FORCES.csv FIELDS.csv\n");
    return 2;
  }
  forcesPath = argv[1];
  fieldsPath = argv[2];
  return RUN_ALL_TESTS();
}
