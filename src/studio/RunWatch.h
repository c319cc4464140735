#pragma once
// Watches one draw run for what would keep its recipe from drawing the same picture again:
// a picture that was not white, a stop, a change to the controls the run reads at every
// step, a new path, or the picture whitened or marked during the run.
#include "engine/StepGenerator.h"
#include "output/Recipe.h"

namespace quill {

class Studio;

class RunWatch {
public:
    // Takes the recipe before the first step; until finish() it says "last run only".
    explicit RunWatch(Studio& studio);
    // The controls a step reads, at every step; the first step's pointer is the recipe's.
    void stepReads(const LiveSettings& live);
    // The run ended by itself: the recipe is complete when nothing above happened.
    void finish();

private:
    Studio& s_;
    bool startedWhite_ = false;
    bool changed_ = false;
    bool firstStep_ = true;
    LiveSettings first_;
    long editsAtStart_ = 0;
    long setupsAtStart_ = 0;
};

}  // namespace quill
