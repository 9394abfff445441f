// The compiler of command-definition sources behind the tool vokac.
#pragma once

#include <string>

namespace tendra::cmdproc {

// Compiles `source` into the definition file `output`. Returns 0 when the
// file is written (messages then holds warnings only, one per line), 1 when
// the source is refused (messages holds "vokac: SOURCE:LINE: reason").
int compile_definition_source(const std::string& source, const std::string& output,
                              std::string& messages);

}  // namespace tendra::cmdproc
