#pragma once
// View > Live's rules: which changes call for a new live run. A live run reads the controls
// a run reads (its snapshot, the settings it reads at every step and the picture's size)
// and the path; a change to anything else (the SVG tab, the path generators' fields, the
// tabs) draws nothing. The window tells the watch after every change it sees; the watch
// says whether what a run reads differs from what it saw last.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "panel/ControlNames.h"

namespace quill {

class Studio;

// The controls whose value a run reads.
std::span<const AnyControlName> liveRunControls();
bool isLiveRunControl(std::string_view name);

// Why a run could not start with the values of the moment (an endpoint field that is not a
// number, a Lissajous delta of 0), in the words Draw's message gives; "" when it can. Live
// shows it in the status line instead of a message box at every change.
std::string liveRunProblem(Studio& studio);

class LiveWatch {
public:
    // Whether what a run reads differs from what was seen last (a first look always
    // differs); remembers it. A field being typed into keeps the value last seen until its
    // typing is committed, so a half-typed number draws nothing.
    bool changed(const Studio& studio, std::string_view typing = {});
    // Forget what was seen: the next look differs.
    void forget() { seen_.clear(); }

private:
    std::vector<std::string> seen_;
};

}  // namespace quill
