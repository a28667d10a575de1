#pragma once

#include "framework/ui/scenes/StandInDialog.h"

/// The like-our-page dialog. Its page and reward come with the follow-us screens; until then it opens and closes. Shown
/// with zorvan::show<FacebookLikeDialog>() at z 500.
class FacebookLikeDialog : public zorvan::StandInDialog {};
