#pragma once

#include "framework/ui/scenes/StandInDialog.h"

/// The guide shown before a system tracking prompt, on platforms that ask for one; never shown on this one. Its text
/// comes with the tracking screens. Shown with zorvan::show<AttGuideDialog>() at z 500.
class AttGuideDialog : public zorvan::StandInDialog {};
