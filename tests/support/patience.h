// The outer limit of a test's wait for something the window or a program
// does: a test waits for the thing itself (a frame, a tick, a box, a
// signal), and this only ends a wait for something that never comes. Many
// times what any of them takes in the sanitizer build on a loaded machine;
// the tests' CTest limits are longer still.
#pragma once

namespace korrandel {

constexpr int kPatienceMs = 120000;

}  // namespace korrandel
