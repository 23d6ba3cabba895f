/*
 * Decodes a replay, copies its tape token by token while flipping one key's answers in one frame,
 * then encodes the copy.
 */
#include "tests/board/tampered_replay.h"

#include <cstdint>

#include "game/game.h"
#include "records/replay.h"

namespace korrandel {

std::string TamperedReplay(const std::string& golden) {
  using records::Token;
  const records::Replay made = records::Decode(golden);
  records::Replay tampered;
  tampered.info = made.info;
  tampered.tape.texts = made.tape.texts;
  tampered.tape.checkpoints = made.tape.checkpoints;
  std::uint64_t frame = 0;
  for (records::TapeReader reader(made.tape); !reader.AtEnd(); reader.Next()) {
    Token token = *reader.Peek();
    if (token.kind == Token::Kind::Key && frame == 1000 &&
        static_cast<std::size_t>(token.value / 2) == KeySlot(Key::Left)) {
      // The low bit holds the answer and the rest the key's slot, so 2n and 2n + 1 swap.
      token.value ^= 1;
    }
    // Frames count from 0, a Pump ending each.
    frame += token.kind == Token::Kind::Pump ? 1 : 0;
    tampered.tape.Add(token);
  }
  tampered.tape.Close();
  return records::Encode(tampered);
}

}  // namespace korrandel
