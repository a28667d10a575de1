#pragma once

#include "framework/ui/scenes/StandInDialog.h"

/// The sign-out confirmation. Its question and buttons come with the account's screens; until then it opens
/// and closes. Shown with zorvan::show<SignOutDialog>() at z 500.
class SignOutDialog : public zorvan::StandInDialog {};
