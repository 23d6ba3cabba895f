// GameError: the one kind of error of the game (a bad map file, a speed box
// that is not a number, a 16-bit overflow). The core catches it only where a
// speed box refuses a start; any other ends the program: the front end shows
// its text in one modal message.
#pragma once

#include <stdexcept>
#include <string>

namespace korrandel {

class GameError : public std::runtime_error {
 public:
  explicit GameError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace korrandel
