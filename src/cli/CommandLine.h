#pragma once
// The renderer's command line, read, checked and described from the option table.
#include <string>
#include <vector>

#include "cli/OptionTable.h"

namespace quill {

// Reads the arguments (without the program's name) and checks that they go together: each
// kind of run refuses the options it does not go with, in the table's terms. Throws
// UsageError, or OverrideError for a bad --set, --size, --style or --sweep.
Options parseArgs(const std::vector<std::string>& args);

// The text of --help.
std::string helpText();

// The arguments every picture of a sweep shares: those the user gave, less the sweep's own
// options (the table's toSweepRuns), each value passed on as it is, whatever it reads like.
// The arguments must be ones parseArgs takes.
std::vector<std::string> sweepBaseArgs(const std::vector<std::string>& args);

}  // namespace quill
