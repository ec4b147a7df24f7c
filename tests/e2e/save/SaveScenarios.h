#pragma once

#include <functional>

namespace e2e {

class Script;
class ScriptedPlayer;

// Called at the scenario's fixed points with their names, on the script thread; it may take refreshes
// (a window run reads the presented frame back there).
using Checkpoint = std::function<void(const char* name)>;

// Scenario 2, from a profile past the introduction with no run in progress (the profile fixture):
// "play" leads straight to the first stage; the player walks through at least five rooms, opens the
// map ("map-open"), pauses ("pause"), opens the options from the pause menu ("options-3" on the tab
// of the volumes), lowers or raises the music volume and leaves the options (the settings file is
// written once), and quits to the title with the run saved in the profile. What the second process
// must find is noted in the storage folder (SavedRunNote).
void PlaySavedProfileRun(Script& script, ScriptedPlayer& player, const Checkpoint& checkpoint = {});

// Scenario 3, a second process on the storage scenario 2 left: the title card passes with the saved
// settings, the resume marker shows beside "play" ("resume-marker"), and "play" resumes the saved run
// in the room it left ("resumed").
void ResumeSavedRun(Script& script, ScriptedPlayer& player, const Checkpoint& checkpoint = {});

}  // namespace e2e
