#include "framework/ui/util/DisplayCutout.h"

namespace zorvan {

// NOTE: the bridge's cut-out query is not in yet; until it is, the screen has no cut-outs.
CutoutInsets displayCutoutInsets() { return {}; }

}  // namespace zorvan
