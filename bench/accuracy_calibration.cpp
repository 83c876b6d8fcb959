// The accuracy warnings (core/accuracy.h, studies/force_accuracy.h) measured against the exact
// physics on a random corpus: the configurations whose fixed-rule field or force is more than
// 1 % off and that are not warned, and the warnings whose results are within 1 %. Prints a Markdown
// table (the one in bench/accuracy_calibration.md) and a few missed configurations.
//
//   accuracy_calibration [count [seed]]     (default 100000 configurations, seed 1)
#include <cstdlib>
#include <iostream>
#include <string>

#include "numeric/fp_environment.h"
#include "tests/support/accuracy_corpus.h"

int main(int argc, char** argv) {
  numeric::InitFloatingPointEnvironment();
  const std::size_t count = argc > 1 ? std::stoul(argv[1]) : 100000;
  const std::uint64_t seed = argc > 2 ? std::stoull(argv[2]) : 1;
  const accuracy_corpus::Tally t =
      accuracy_corpus::Calibrate(accuracy_corpus::MakeCorpus(count, seed));
  std::cout << "Corpus of " << count << " configurations, seed " << seed << ".\n\n"
            << accuracy_corpus::TallyTable(t);
  if (!t.missExamples.empty()) {
    std::cout << "\nMissed (relative errors, then tovirel-cli point arguments in metres):\n\n";
    for (const std::string& e : t.missExamples) {
      std::cout << "    " << e << '\n';
    }
  }
  return t.fieldMissed + t.forceMissed + t.forceFalseAlarms == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
