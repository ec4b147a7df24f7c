#pragma once

namespace game {

// What the game core uses of the data tables: the five database loads, in the order the start-up load
// calls them, and the actor manager's end-of-floor operation.
class DataSeam {
public:
    virtual ~DataSeam() = default;

    virtual void LoadEffectDatabase() = 0;
    virtual void LoadProjectileTemplates() = 0;
    virtual void LoadWeaponTemplates() = 0;
    virtual void LoadTemplateBDatabase() = 0;
    virtual void LoadTemplateADatabase() = 0;

    // When a run or floor ends.
    virtual void StopAllActorSounds() = 0;
};

}  // namespace game
