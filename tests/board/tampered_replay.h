// A replay changed after it was made, as a cheat would change it: what the
// board's tests send to see it refused as out of step.
#pragma once

#include <string>

namespace korrandel {

// `golden`'s bytes with Left answered otherwise in frame 1000, its header
// and checkpoints left as they were.
std::string TamperedReplay(const std::string& golden);

}  // namespace korrandel
