// GameError: the one kind of fatal error of the game (a bad map file, a speed
// box that is not a number, a 16-bit overflow). Nothing in the core catches it;
// the front end shows its text in one modal message and ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace korrandel {

class GameError : public std::runtime_error {
 public:
  explicit GameError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace korrandel
