#pragma once

#include "framework/ui/scenes/StandInDialog.h"

/// The daily task list. Its tasks come with the daily tasks' own screens; until then it opens and closes. Shown
/// with zorvan::show<DailyTaskDialog>() at z 500.
class DailyTaskDialog : public zorvan::StandInDialog {};
