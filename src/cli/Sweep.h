#pragma once
// Sweeps: one or two settings stepped across a range, every combination rendered as its own
// run of the renderer (a fresh run in a child process, several one after another in one
// process, so each picture is byte for byte the picture of the same command run alone), into
// one folder with a contact sheet.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Studio;

// One --sweep NAME=FROM:TO:COUNT.
struct SweepAxis {
    std::string option;  // the option's text, for messages
    std::string name;    // as given
    std::string from, to;
    int count = 0;
    // Filled by planSweep: the control's own name and the COUNT values, as --set takes them.
    std::string control;
    std::vector<std::string> values;
};

// The sweep of --randomise's seed ("randomise", any letter case), not of a control.
bool isRandomiseSweep(const SweepAxis& axis);
inline constexpr const char* kRandomiseSweep = "randomise";

// Parses NAME=FROM:TO:COUNT; throws OverrideError.
SweepAxis parseSweep(const std::string& text);

// Works out each axis's values for its control on the loaded Studio (whole numbers for
// track bars, lists and boxes, reals for edit fields, evenly spaced, FROM and TO included)
// and checks that the control takes every one of them, as --set would. Throws
// OverrideError naming the control and what it takes.
void planSweep(Studio& studio, std::vector<SweepAxis>& axes);

struct SweepRun {
    std::vector<std::string> baseArgs;  // the renderer's arguments without the sweep's own
    std::vector<SweepAxis> axes;        // planned
    std::string outDir;
    int jobs = 1;
    bool progress = false;      // a progress line on standard error
    bool commandsOnly = false;  // print one command per variation, render nothing
    bool plots = false;         // each picture's plot file beside it (NAME.plot.svg)
};

// The picture's file name of one combination: "tbSteps=20_cb31=1.png".
std::string sweepFileName(const std::vector<SweepAxis>& axes, const std::vector<std::size_t>& at);
// Whether a file name is one a sweep writes into its folder: a picture named by its values
// (CONTROL=VALUE…png), its plot file (CONTROL=VALUE….plot.svg) or the contact sheet.
bool isSweepFileName(std::string_view file);

// A sweep's own process draws a batch of its variations: "--sweep-batch N ARGS... N ARGS...",
// each run as its command alone would run. Lines on standard error that begin with
// kBatchMark (a control character, which no message carries unescaped) tell the sweep
// "variation K" as each begins and, once the batch's folder is synced, "finished K STATUS".
inline constexpr const char* kSweepBatchOption = "--sweep-batch";
inline constexpr char kBatchMark = '\x01';

// Runs a batch: args are those after kSweepBatchOption; runOne runs one variation's
// arguments and returns its exit status. Returns 0 when every variation was drawn and
// its folder synced, 1 otherwise, 2 for arguments that are not a batch.
int runSweepBatch(const std::vector<std::string>& args,
                  const std::function<int(const std::vector<std::string>&)>& runOne, std::ostream& err);

// Renders every combination (or prints their commands) and writes outDir/index.html.
// Returns the exit status: 0 when every variation was drawn, 1 otherwise.
int runSweep(const SweepRun& run, std::ostream& out, std::ostream& err);

}  // namespace quill
