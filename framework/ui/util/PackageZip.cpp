#include "framework/ui/util/PackageZip.h"

namespace zorvan {

// NOTE: the Java side's zip reader is not in yet; package archives read as empty until it is.
engine::Data readPackageZipEntry(const std::string&, const std::string&) { return {}; }

}  // namespace zorvan
