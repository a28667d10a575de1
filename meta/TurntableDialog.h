#pragma once

#include "framework/ui/scenes/StandInDialog.h"

/// The lucky wheel. Its wheel, and the two preferences it writes after each spin ("show_turntable_track_times" and
/// "last_show_turntable_track"), come with the wheel's own screens; until then it opens and closes. Shown with
/// zorvan::show<TurntableDialog>() at z 500.
class TurntableDialog : public zorvan::StandInDialog {};
