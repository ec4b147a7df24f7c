/*
 * Turns each call into a trace entry with the method's own name and loads no data, so a test
 * judges the calls by the entries alone.
 */
#pragma once

#include "game/core/DataSeam.h"
#include "tests/support/game/SeamTrace.h"

namespace testsupport {

// Data tables that record their loads and the actor manager's calls.
class FakeDataSeam final : public game::DataSeam {
public:
    // Keeps only the address, so the trace must outlive this object.
    explicit FakeDataSeam(SeamTrace& trace) : trace_(&trace) {}

    void LoadEffectDatabase() override { trace_->Record("LoadEffectDatabase"); }
    void LoadProjectileTemplates() override { trace_->Record("LoadProjectileTemplates"); }
    void LoadWeaponTemplates() override { trace_->Record("LoadWeaponTemplates"); }
    void LoadTemplateBDatabase() override { trace_->Record("LoadTemplateBDatabase"); }
    void LoadTemplateADatabase() override { trace_->Record("LoadTemplateADatabase"); }
    void StopAllActorSounds() override { trace_->Record("StopAllActorSounds"); }

private:
    SeamTrace* trace_;
};

}  // namespace testsupport
