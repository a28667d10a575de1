#pragma once

#include "engine/base/Data.h"

#include <string>

namespace zorvan {

/// The bytes of one entry of a zip inside the application package, read by the Java side.
[[nodiscard]] engine::Data readPackageZipEntry(const std::string& zipPath, const std::string& entryName);

}  // namespace zorvan
