#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace zorvan {

/// Reads an XML file (resolved like every engine file name) into a document: one object per element
/// with "type", its attributes and "children" (absent when empty), parameters filled in. Character
/// data that is only white space is dropped, so positional rules can match children by index.
/// The null value when the file is missing or malformed. Main thread.
[[nodiscard]] nlohmann::json xmlToJson(const std::string& path, const nlohmann::json& params);
/// The same for XML text held in memory.
[[nodiscard]] nlohmann::json xmlDataToJson(const std::string& xml, const nlohmann::json& params);
/// Replaces every ${name} by the text parameter of that name, or by "" when it is missing or not text.
/// Each pass rescans from the start, so a replacement holding a reference is expanded in turn; a value
/// that leads back to itself stops after a bounded number of passes (or a bounded length), with a log.
[[nodiscard]] std::string paramReplace(const std::string& text, const nlohmann::json& params);

}  // namespace zorvan
