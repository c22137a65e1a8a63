#pragma once
#include <string>
#include <vector>

namespace qm {

// `quillmoor file dump PATH`: a blueprint, posimation or weapon file as JSON
// on stdout. `quillmoor file make IN.json OUT`: the file whose kind OUT's
// extension names (.bp, .p, .w) from such JSON. args are what follows "file".
// Returns 0 on success; otherwise one line on stderr says why.
int runFileCommand(const std::vector<std::string>& args);

}  // namespace qm
