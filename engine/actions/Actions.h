#pragma once

// Every action type in one include.
#include "engine/actions/Action.h"
#include "engine/actions/ActionGroups.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/actions/Repeat.h"
