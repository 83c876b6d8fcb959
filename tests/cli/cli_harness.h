// Running tovirel-cli in the tests: in-process through cli::Run, or as the installed program.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"

namespace cli_test {

struct Outcome {
  int status = -1;
  std::string out, err;
};

// cli::Run with `input` as standard input.
Outcome RunInProcess(const std::vector<std::string>& args, const std::string& input = "");

// The built tovirel-cli program, with `input` on its standard input.
Outcome RunProgram(const std::vector<std::string>& args, const std::string& input = "");

// A CSV written by tovirel-cli: the header's names, and each row's cells by name.
struct Table {
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;
};
Table ParseCsv(const std::string& text);

// A number written in full, read back exactly; NaN for an empty cell.
long double Full(const std::string& text);

// The intervals of a sweep's column `var` across which the column `value` passes `target`, in
// order; rows where either value is missing are passed over.
std::vector<std::pair<long double, long double>> Crossings(const Table& sweep,
                                                           const std::string& var,
                                                           const std::string& value,
                                                           long double target);

// A scratch directory of the test process, removed at exit.
std::string ScratchDir();

// The whole of a file ("" where it cannot be read).
std::string ReadWhole(const std::string& path);

// `args` followed by `more`.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more);

// The text of the JSON member `key` (the first at or after `from`), up to the next comma, line
// end or brace; empty where there is none.
std::string Member(const std::string& json, const std::string& key, std::size_t from = 0);

// A solid magnet 10 mm across in the hole of a ring 20 .. 40 mm, both 10 mm high: as options.
inline const std::vector<std::string> kNested = {"--D11", "0.02", "--D12", "0.04", "--h1", "0.01",
                                                 "--D21", "0",    "--D22", "0.01", "--h2", "0.01"};

// point for two cylinders 20 mm across and high, 2 mm apart, followed by `more`.
std::vector<std::string> Cylinders(const std::vector<std::string>& more);
// The magnets of Cylinders, north pole up, with the remanences Br1 and Br2 (T).
model::MagnetSystem CylindersSystem(long double Br1, long double Br2);

// A 10 x 5 mm disc over a 20 x 10 mm disc turned north pole down, as a stack file: it floats at
// 58.02 mm.
inline constexpr const char* kFloatingStack =
    "{\"magnets\": [{\"D_out\": \"20mm\", \"h\": \"10mm\", \"Br\": \"N42\", \"z\": \"0\", "
    "\"orient\": \"down\"},\n{\"D_out\": \"10mm\", \"h\": \"5mm\", \"Br\": \"N42\", \"z\": "
    "\"12mm\", \"free\": true, \"load\": \"5g\"}]}";

}  // namespace cli_test
