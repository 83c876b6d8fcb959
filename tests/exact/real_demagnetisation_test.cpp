// The demagnetisation check of real magnets (recoil permeability mu_r): the ideal check's bits at
// mu_r 1, the opposing field as the real field's H (its inside limit on a face), the mirror
// symmetry of a repelling pair and the load line of a magnet alone. Its H against finite
// elements at the worst point is tests/fem/'s fem.field.
#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

#include "exact/constants.h"
#include "exact/demagnetisation.h"
#include "exact/real_demagnetisation.h"
#include "exact/real_field.h"
#include "model/model.h"
#include "tests/support/magnet_systems.h"
#include "tests/support/same_bits.h"

namespace exact {
namespace {

// The finite-element reference's cylinders at the gap s, repelling (magnet 1 down) by default.
model::MagnetSystem Pair(long double s, long double orient1 = -1) {
  return test_systems::ReferenceCylinders(s, orient1);
}

TEST(RealDemagnetisation, IdealMagnetsKeepTheIdealChecksBits) {
  const model::MagnetSystem m = Pair(0.0005L);
  for (const WhichMagnet which : {WhichMagnet::kMagnet1, WhichMagnet::kMagnet2}) {
    const Demagnetisation ideal = CheckDemagnetisation(m, which, 9e5L);
    const Demagnetisation real = CheckRealDemagnetisation(m, which, 9e5L, 1, 1);
    EXPECT_TRUE(SameBits(real.worstH, ideal.worstH));
    EXPECT_TRUE(SameBits(real.sharePastHcj, ideal.sharePastHcj));
    EXPECT_TRUE(SameBits(real.permeance, ideal.permeance));
  }
}

TEST(RealDemagnetisation, OpposingFieldIsTheRealFieldsHFromInside) {
  const model::MagnetSystem m = Pair(0.0005L);
  const long double face = m.s / 2;  // magnet 2's facing face
  // Inside: -H along the magnetisation (up for magnet 2, down for magnet 1).
  for (const long double x : {0.0L, 0.004L, 0.0095L}) {
    EXPECT_NEAR(RealOpposingField(m, WhichMagnet::kMagnet2, 1.05L, 1.1L, x, face + 0.003L),
                -RealB12(m, 1.05L, 1.1L, x, face + 0.003L).Hz, 1e-9L * 1e6L);
    EXPECT_NEAR(RealOpposingField(m, WhichMagnet::kMagnet1, 1.05L, 1.1L, x, -face - 0.003L),
                RealB12(m, 1.05L, 1.1L, x, -face - 0.003L).Hz, 1e-9L * 1e6L);
    // On the face: the limit from inside, which a point 4e-8 of the height in approaches.
    const long double inside = -RealB12(m, 1.05L, 1.1L, x, face + 0.02L * 4e-8L).Hz;
    EXPECT_NEAR(RealOpposingField(m, WhichMagnet::kMagnet2, 1.05L, 1.1L, x, face), inside,
                2e-6L * std::fabs(inside));
  }
}

TEST(RealDemagnetisation, RepellingEqualMagnetsAreMirrorImages) {
  const model::MagnetSystem m = Pair(0.0005L);
  const Demagnetisation one =
      CheckRealDemagnetisation(m, WhichMagnet::kMagnet1, 9e5L, 1.05L, 1.05L);
  const Demagnetisation two =
      CheckRealDemagnetisation(m, WhichMagnet::kMagnet2, 9e5L, 1.05L, 1.05L);
  EXPECT_NEAR(one.worstH, two.worstH, 1e-7L * two.worstH);
  EXPECT_NEAR(one.sharePastHcj, two.sharePastHcj, 1e-6L);
  EXPECT_NEAR(one.worstZ, -two.worstZ, 1e-18L);  // magnet 1's heights from its bottom face
  // The induced charges weaken the opposing field at the facing faces: a smaller share past Hcj.
  const Demagnetisation ideal = CheckDemagnetisation(m, WhichMagnet::kMagnet2, 9e5L);
  EXPECT_LT(two.worstH, ideal.worstH);
  EXPECT_LT(two.sharePastHcj, ideal.sharePastHcj);
}

TEST(RealDemagnetisation, AMagnetAlonesLoadLineHardlyMoves) {
  // -B / (mu0 H) is the load line: for a uniformly magnetised ellipsoid (1 - N) / N whatever mu_r.
  // A cylinder's induced magnetisation is not uniform; it moves the load line at the centre by
  // 1.1 % at mu_r 1.1, within 1.5 % here.
  const model::MagnetSystem m = Pair(0.01L);
  const Demagnetisation ideal = CheckDemagnetisation(m, WhichMagnet::kMagnet2, 9e5L);
  const Demagnetisation real = CheckRealDemagnetisation(m, WhichMagnet::kMagnet2, 9e5L, 1.1L, 1.1L);
  EXPECT_NEAR(ideal.permeance, 1 + std::sqrt(2.0L), 1e-12L);  // h = D: 1 + sqrt 2 at the centre
  EXPECT_NEAR(real.permeance / ideal.permeance, 1, 0.015L);
  EXPECT_NE(real.permeance, ideal.permeance);
}

}  // namespace
}  // namespace exact
