// How each option's value is read into the command line: the readers that the option table names,
// and the readers of numbers that the commands' own arguments share with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/input/options.h"
#include "cli/output/output_units.h"

namespace cli::readers {

// Reads the value of the option `option` ("--NAME"; the value is empty for one that takes none)
// into `line`, or throws UsageError naming the option.
using Reader = void (*)(const std::string& option, std::string value, CommandLine& line);

// A number with its unit; the message begins with `what`.
long double ReadQuantity(const std::string& what, const std::string& text, Quantity q);
// A whole number from `least` to `largest`, at most six digits; the message begins with `what`.
std::size_t ReadCount(const std::string& what, const std::string& text, std::size_t largest,
                      std::size_t least = 1);

// The inputs, materials and temperatures: their texts, read later by core::ReadConfiguration.
void StoreInput(const std::string& option, std::string value, CommandLine& line);
void StoreMaterial(const std::string& option, std::string value, CommandLine& line);
void StoreTemperature(const std::string& option, std::string value, CommandLine& line);

// The options that take no value.
void SetExact(const std::string& option, std::string value, CommandLine& line);
void SetReal(const std::string& option, std::string value, CommandLine& line);
void SetDemagnetisation(const std::string& option, std::string value, CommandLine& line);
void SetQuiet(const std::string& option, std::string value, CommandLine& line);
void SetPeak(const std::string& option, std::string value, CommandLine& line);
void SetFloat(const std::string& option, std::string value, CommandLine& line);
void SetFixedRules(const std::string& option, std::string value, CommandLine& line);

// The output.
void ReadFormat(const std::string& option, std::string value, CommandLine& line);
void ReadUnits(const std::string& option, std::string value, CommandLine& line);
void ReadLanguage(const std::string& option, std::string value, CommandLine& line);
void ReadPlotFile(const std::string& option, std::string value, CommandLine& line);
void ReadPictureSize(const std::string& option, std::string value, CommandLine& line);
void ReadThreads(const std::string& option, std::string value, CommandLine& line);

// solve.
void ReadTarget(const std::string& option, std::string value, CommandLine& line);
void ReadLoad(const std::string& option, std::string value, CommandLine& line);
void ReadFrom(const std::string& option, std::string value, CommandLine& line);
void ReadTo(const std::string& option, std::string value, CommandLine& line);
void ReadSteps(const std::string& option, std::string value, CommandLine& line);

// stack --sweep x|z FROM TO N (the four words joined by NUL bytes): N from 2 up.
void ReadStackSweep(const std::string& option, std::string value, CommandLine& line);

// pull --gap, point --offset: lengths not below 0.
void ReadGap(const std::string& option, std::string value, CommandLine& line);
void ReadOffset(const std::string& option, std::string value, CommandLine& line);

// tolerance.
void ReadSamples(const std::string& option, std::string value, CommandLine& line);
void ReadSeed(const std::string& option, std::string value, CommandLine& line);
void ReadCommonTolerance(const std::string& option, std::string value, CommandLine& line);
void ReadInputTolerance(const std::string& option, std::string value, CommandLine& line);
void ReadTemperatureRange(const std::string& option, std::string value, CommandLine& line);
void ReadDistribution(const std::string& option, std::string value, CommandLine& line);
void ReadForceLimit(const std::string& option, std::string value, CommandLine& line);

}  // namespace cli::readers
