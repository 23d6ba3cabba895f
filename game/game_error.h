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

// A number of the game left the 16-bit range: "Overflow". Fatal as any other;
// its own kind for whole games played by the harness, where it loses only
// that game.
class OverflowError : public GameError {
 public:
  OverflowError() : GameError("Overflow") {}
};

}  // namespace korrandel
