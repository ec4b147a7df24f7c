/*
 * Replaces the drawing of the run timer with a trace entry followed by the borrowed trace's Paint
 * on the same batch, ignoring the flag.
 */
#pragma once

#include "game/core/InterfaceSeam.h"
#include "tests/support/game/SeamTrace.h"

namespace testsupport {

// An interface manager that records its draws.
class FakeInterfaceSeam final : public game::InterfaceSeam {
public:
    explicit FakeInterfaceSeam(SeamTrace& trace) : trace_(&trace) {}

    void DrawRunTimer(fw::QuadBatch& batch, bool) override {
        trace_->Record("DrawRunTimer");
        trace_->Paint("DrawRunTimer", batch);
    }

private:
    SeamTrace* trace_;
};

}  // namespace testsupport
