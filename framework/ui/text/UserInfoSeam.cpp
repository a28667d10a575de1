#include "framework/ui/text/UserInfoSeam.h"

namespace zorvan {

// NOTE: the user-info tracker is not in yet; the upload starts once it is.
void notifyUserInfoChanged() {}

}  // namespace zorvan
