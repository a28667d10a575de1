#include "framework/ui/text/DeviceLanguage.h"

namespace zorvan {

// NOTE: the engine's device facts are not in yet; until they are, the device reads as English.
std::string deviceLanguageCode() { return "en"; }

std::string deviceLocale() { return {}; }

}  // namespace zorvan
