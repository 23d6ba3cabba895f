/*
 * Packs a session's tape into pieces and runs, turns a replay into bytes and back, and checks that
 * a replay can be played here. Tape gathers tokens as they come, Encode writes them through
 * Writer, and ReadReplayFile hands a file's bytes to Decode, which reads them through Reader.
 * Encode and Decode must keep the same order of fields, since nothing in the bytes names them.
 * Decode checks the indices and counts it reads, and TapeReader relies on that when it walks the
 * tape. CheckPlayable then looks for a folder with the same map digests for each set. GameWatch
 * follows the game's phases from call to call.
 */
#include "records/replay.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "field/field.h"
#include "game/digest.h"

namespace korrandel::records {

namespace {

// Stands before the format number, so Decode can tell a foreign file from a replay in a format it
// does not read.
constexpr std::string_view kMagic = "KORRANDEL REPLAY\n";
// The most Decode accepts for the version text and for each refusal text, in bytes, and for one
// piece, in tokens. A longer one makes the replay damaged.
constexpr std::size_t kMaxVersionBytes = 64;
constexpr std::size_t kMaxTextBytes = 1024;
constexpr std::size_t kMaxPieceTokens = 4096;

// Mixes the low byte first, by shifts and not by memory layout, so a digest comes out the same on
// machines of either byte order.
void Mix16(std::uint64_t& digest, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  Mix(digest, static_cast<std::uint8_t>(bits & 0xFFu));
  Mix(digest, static_cast<std::uint8_t>(bits >> 8));
}

// Row i must be the member for the Handler of value i: HandlerFor returns the row number and
// MemberFor indexes by it. Tapes store that number, so reordering rows would make existing replays
// run other handlers; a new handler belongs at the end.
constexpr std::array<HandlerOf, kHandlers> kMembers = {
    &Game::Form_Load,      &Game::Timer1_Timer, &Game::Timer2_Timer,   &Game::ゲーム開始_Click,
    &Game::設定変更_Click, &Game::終了_Click,   &Game::Command1_Click,
};

std::string Number(std::uint64_t value) {
  return std::to_string(value);
}

// The bytes of the file as they are written.
class Writer {
 public:
  void Bytes(std::string_view bytes) { out.append(bytes); }
  // Seven bits to a byte, lowest first, with the high bit set while more follow. 300 is written as
  // 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 is 2. Zero takes one
  // byte.
  void Unsigned(std::uint64_t value) {
    while (value >= 0x80) {
      out.push_back(static_cast<char>((value & 0x7F) | 0x80));
      value >>= 7;
    }
    out.push_back(static_cast<char>(value));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3. Plain -1 would have all 64 bits set and take ten bytes.
  void Signed(std::int64_t value) {
    Unsigned((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
  }
  // Eight bytes, lowest first. Digests use this form because a value that fills all 64 bits would
  // take ten bytes in the seven-bit form.
  void Fixed(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
  }
  // The length goes first, so the text itself may hold any byte, a zero or a line break included.
  void Text(std::string_view text) {
    Unsigned(text.size());
    Bytes(text);
  }
  std::string out;
};

// The bytes of the file as they are read: any fault is the one message of a
// damaged or cut-short replay.
class Reader {
 public:
  Reader(std::string_view bytes, std::string named) : in(bytes), name(std::move(named)) {}

  // `what` is the untranslated reason; it becomes %2 of the message, after the file's name.
  [[noreturn]] void Damaged(const char* what) const {
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay", "%1 is damaged: %2"), {name, what});
  }
  std::uint8_t Byte() {
    if (at >= in.size()) {
      CutShort();
    }
    return static_cast<std::uint8_t>(in[at++]);
  }
  // `at` never passes the size, so the subtraction cannot wrap; adding `count` to `at` instead
  // could overflow on a huge count. The view points into the caller's bytes and lives no longer
  // than they do.
  std::string_view Bytes(std::size_t count) {
    if (count > in.size() - at) {
      CutShort();
    }
    const std::string_view bytes = in.substr(at, count);
    at += count;
    return bytes;
  }
  std::uint64_t Unsigned() {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t byte = Byte();
      // Nine bytes fill bits 0 to 62, so the tenth has room for bit 63 alone. A tenth byte above 1
      // would lose bits or ask for an eleventh, so this test also ends the loop.
      if (shift == 63 && byte > 1) {
        Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "a number is too long"));
      }
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) {
        return value;
      }
    }
  }
  std::uint64_t Unsigned(std::uint64_t most, const char* what) {
    const std::uint64_t value = Unsigned();
    if (value > most) {
      Damaged(what);
    }
    return value;
  }
  // Undoes Writer::Signed: the lowest bit gives a mask of all zeros or all ones. For 3, 3 >> 1 is
  // 1, and 1 ^ -1 is -2.
  std::int64_t Signed() {
    const std::uint64_t value = Unsigned();
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
  }
  std::int64_t Signed(std::int64_t least, std::int64_t most, const char* what) {
    const std::int64_t value = Signed();
    if (value < least || value > most) {
      Damaged(what);
    }
    return value;
  }
  std::uint64_t Fixed() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
      value |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    }
    return value;
  }
  std::string Text(std::size_t most, const char* what) {
    // The length is held to `most` before any text is copied.
    const std::size_t size = static_cast<std::size_t>(Unsigned(most, what));
    return std::string(Bytes(size));
  }
  std::size_t Left() const { return in.size() - at; }
  // A count of things of at least `least` bytes each: more than the bytes
  // left hold means the file was cut.
  std::size_t Count(std::size_t least = 1) {
    // Dividing the bytes left avoids the overflow that count * least could have. It also ties each
    // resize in Decode to the size of the file: with 60 bytes left and `least` 29, a count of 3 is
    // refused, since 60 / 29 is 2.
    const std::uint64_t count = Unsigned();
    if (count > Left() / least) {
      CutShort();
    }
    return static_cast<std::size_t>(count);
  }
  [[noreturn]] void CutShort() const {
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                               "%1 is cut short: it ends in the "
                                               "middle of the replay"),
                      {name});
  }

 private:
  std::string_view in;
  std::string name;
  std::size_t at = 0;
};

// `sets`: the sets a Maps answer may name; 0 in a format that has none.
Token ReadToken(Reader& in, std::size_t texts, std::size_t sets) {
  const std::uint8_t kind = in.Byte();
  constexpr std::int64_t kLeast16 = std::numeric_limits<std::int16_t>::min();
  constexpr std::int64_t kMost16 = std::numeric_limits<std::int16_t>::max();
  // The byte may match no enumerator; the default case below refuses it.
  Token token{static_cast<Token::Kind>(kind), 0};
  switch (token.kind) {
    case Token::Kind::Handler:
      token.value = static_cast<std::int32_t>(
          in.Signed(0, kHandlers - 1, KORRANDEL_TRANSLATE_NOOP("Replay", "an unknown handler")));
      break;
    case Token::Kind::Key:
      token.value = static_cast<std::int32_t>(in.Signed(
          0, 2 * kGameKeys - 1, KORRANDEL_TRANSLATE_NOOP("Replay", "a key poll of no key")));
      break;
    case Token::Kind::Speed:
    case Token::Kind::Pump:
      token.value = static_cast<std::int32_t>(in.Signed(
          kLeast16, kMost16, KORRANDEL_TRANSLATE_NOOP("Replay", "an answer out of range")));
      break;
    case Token::Kind::Refused:
      // With no texts the range is 0 to -1, which no value meets, so each refusal is then damaged.
      token.value = static_cast<std::int32_t>(
          in.Signed(0, static_cast<std::int64_t>(texts) - 1,
                    KORRANDEL_TRANSLATE_NOOP("Replay", "a refusal without its text")));
      break;
    case Token::Kind::MessageClosed:
      token.value = static_cast<std::int32_t>(
          in.Signed(0, 0, KORRANDEL_TRANSLATE_NOOP("Replay", "an answer out of range")));
      break;
    case Token::Kind::Maps:
      // Format 1 has no changes of set, so there this kind counts as unknown.
      if (sets == 0) {
        in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "an unknown kind of answer"));
      }
      token.value = static_cast<std::int32_t>(
          in.Signed(0, static_cast<std::int64_t>(sets) - 1,
                    KORRANDEL_TRANSLATE_NOOP("Replay", "a change to a set it does not name")));
      break;
    default:
      in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "an unknown kind of answer"));
  }
  return token;
}

void WriteMaps(Writer& out, const MapDigests& maps) {
  for (const MapDigest& map : maps) {
    out.Unsigned(map.present ? 1 : 0);
    out.Fixed(map.digest);
  }
}

MapDigests ReadMaps(Reader& in) {
  MapDigests maps{};
  for (MapDigest& map : maps) {
    map.present = in.Unsigned(1, KORRANDEL_TRANSLATE_NOOP(
                                     "Replay", "a map is neither there nor missing")) == 1;
    map.digest = in.Fixed();
  }
  return maps;
}

// Fills in %1 to %9 from `arguments`; a number with no argument leaves nothing. Filled-in text is
// not scanned again, so a % in a file name stays as it is. One digit is read: %10 is %1 followed
// by 0.
std::string FormatText(const char* text, const std::vector<std::string>& arguments) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '%' && c[1] >= '1' && c[1] <= '9') {
      const auto index = static_cast<std::size_t>(c[1] - '1');
      out += index < arguments.size() ? arguments[index] : std::string();
      ++c;
    } else {
      out.push_back(*c);
    }
  }
  return out;
}

}  // namespace

// The base class is built first, so FormatText sees the arguments before they are moved away.
// what() gives the filled-in English, while the pattern and its arguments are kept apart beside
// it.
ReplayError::ReplayError(const char* english, std::vector<std::string> filledIn,
                         std::vector<ReplayPart> listedFirst)
    : std::runtime_error(FormatText(english, filledIn)),
      text(english),
      arguments(std::move(filledIn)),
      listed(std::move(listedFirst)) {}

std::string JoinParts(const std::vector<ReplayPart>& parts) {
  std::string joined;
  for (const ReplayPart& part : parts) {
    joined += (joined.empty() ? "" : kListJoin) + FormatText(part.text, part.arguments);
  }
  return joined;
}

std::string_view ProgramVersion() {
  return KORRANDEL_VERSION;
}

// Compares member pointers row by row; one that is not in kMembers cannot be put on a tape and
// throws.
Handler HandlerFor(HandlerOf member) {
  for (std::uint8_t i = 0; i < kHandlers; ++i) {
    if (kMembers[i] == member) {
      return static_cast<Handler>(i);
    }
  }
  throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay", "a handler no replay knows"));
}

// Indexes without a check: the handler must be below kHandlers, which ReadToken makes sure of for
// tokens from a file.
HandlerOf MemberFor(Handler handler) {
  return kMembers[static_cast<std::size_t>(handler)];
}

// Folds the field, the game's numbers and its flow flags into one value. Replays store these
// digests as checkpoints and as the end digest, so adding, dropping or reordering a field here
// changes what the same game gives and no longer agrees with stored ones.
std::uint64_t GameDigest(const Game& game) {
  std::uint64_t digest = kDigestStart;
  const GameState& s = game.state;
  for (const auto& column : s.fieldMap) {
    for (const std::int16_t cell : column) {
      Mix16(digest, cell);
    }
  }
  for (const std::int16_t value :
       {s.mapCol, s.mapRow, s.stage, s.barX, s.barY, s.barSpeed, s.ballX, s.ballY, s.ballDX,
        s.ballDY, s.hitCol, s.hitRow, s.mapLoaded, s.bricksBroken, s.scoreTens, s.scoreHundreds}) {
    Mix16(digest, value);
  }
  const GameFlow& flow = game.Flow();
  for (const bool flag :
       {flow.loopRunning, flow.programEnded, flow.titleShown, flow.refusingStart}) {
    Mix(digest, flag ? 1 : 0);
  }
  return digest;
}

// Handler, Key, Pump, Key, Pump becomes the pieces [Handler, Key, Pump] and [Key, Pump]. Cutting
// at these points makes quiet frames equal, which lets EndPiece fold them into one run.
void Tape::Add(Token token) {
  // A piece runs up to the end of a frame or up to the next handler or
  // change of set: what the window did between the game's calls.
  if (token.kind == Token::Kind::Handler || token.kind == Token::Kind::Maps) {
    EndPiece();
  }
  building.push_back(token);
  ++tokens;
  if (token.kind == Token::Kind::Pump) {
    EndPiece();
  }
}

// Gives the index that a Refused token carries. An equal text is stored once, and texts are only
// appended, so indices given earlier stay right.
std::int32_t Tape::AddText(const std::string& text) {
  const auto found = std::find(texts.begin(), texts.end(), text);
  if (found != texts.end()) {
    return static_cast<std::int32_t>(found - texts.begin());
  }
  texts.push_back(text);
  return static_cast<std::int32_t>(texts.size() - 1);
}

// Puts the open piece on the tape, as TapeReader sees only finished ones. A second call does
// nothing, since `building` is then empty.
void Tape::Close() {
  EndPiece();
}

void Tape::EndPiece() {
  if (building.empty()) {
    return;
  }
  // The number offered is the index the piece will have if it is new; a piece seen before keeps
  // its old one. `known` and `pieces` must grow together for this to hold.
  const auto [at, added] = known.try_emplace(building, static_cast<std::uint32_t>(pieces.size()));
  if (added) {
    pieces.push_back(building);
  }
  // Only a repeat directly after itself lengthens a run. Pieces A, A, B, A give the runs (0, 2),
  // (1, 1), (0, 1), with A and B stored once each.
  if (!runs.empty() && runs.back().piece == at->second) {
    ++runs.back().times;
  } else {
    runs.push_back({at->second, 1});
  }
  building.clear();
}

// Null at the end of the tape. Otherwise it indexes without checks, relying on runs that name
// existing pieces and on pieces that are not empty; EndPiece and Decode both keep to that.
const Token* TapeReader::Peek() const {
  if (run >= tape.runs.size()) {
    return nullptr;
  }
  return &tape.pieces[tape.runs[run].piece][token];
}

// Steps like a counter with three wheels: the token within the piece, the repeat within the run,
// then the run. A piece of 2 tokens run 3 times gives 6 tokens before the next run begins. At the
// end it stays put.
void TapeReader::Next() {
  if (run >= tape.runs.size()) {
    return;
  }
  if (++token < tape.pieces[tape.runs[run].piece].size()) {
    return;
  }
  token = 0;
  if (++time < tape.runs[run].times) {
    return;
  }
  time = 0;
  ++run;
}

// Writes the current format whatever info.format says, so a replay read from format 1 goes out in
// the new one.
std::string Encode(const Replay& replay) {
  const ReplayInfo& info = replay.info;
  // A copy is closed, so the caller's tape keeps its open piece and can go on growing.
  Tape tape = replay.tape;
  tape.Close();
  Writer out;
  out.Bytes(kMagic);
  out.Unsigned(kFormatVersion);
  out.Text(info.programVersion);
  out.Unsigned(info.rules);
  out.Unsigned(info.sets.size());
  for (const ReplaySet& set : info.sets) {
    out.Text(set.set.name);
    out.Text(set.set.folder.string());
    WriteMaps(out, set.maps);
  }
  out.Unsigned(info.gameSet);
  out.Signed(info.barSpeed);
  out.Signed(info.ballSpeed);
  out.Unsigned(info.gameFrame);
  out.Signed(info.points);
  out.Unsigned(info.frames);
  out.Fixed(info.endDigest);
  out.Unsigned(tape.texts.size());
  for (const std::string& text : tape.texts) {
    out.Text(text);
  }
  out.Unsigned(tape.pieces.size());
  for (const std::vector<Token>& piece : tape.pieces) {
    out.Unsigned(piece.size());
    for (const Token& token : piece) {
      // The kind goes out as its raw enum value, so the values of Token::Kind are part of the
      // format.
      out.Bytes(std::string(1, static_cast<char>(token.kind)));
      out.Signed(token.value);
    }
  }
  out.Unsigned(tape.runs.size());
  for (const Tape::Run& run : tape.runs) {
    out.Unsigned(run.piece);
    out.Unsigned(run.times);
  }
  out.Unsigned(tape.checkpoints.size());
  std::uint64_t frame = 0;
  for (const Checkpoint& checkpoint : tape.checkpoints) {
    // Frames are written as the distance from the checkpoint before: 100, 200, 300 go out as 100,
    // 100, 100. They must rise, or the subtraction would wrap.
    out.Unsigned(checkpoint.frame - frame);
    out.Fixed(checkpoint.digest);
    frame = checkpoint.frame;
  }
  // A member is not moved from on return by itself; without the move the whole text would be
  // copied.
  return std::move(out.out);
}

// Rebuilds a replay or throws ReplayError with `name` in the message. Each field is checked as it
// is read, because later checks and the tape's readers build on the earlier ones.
Replay Decode(std::string_view bytes, const std::string& name) {
  if (bytes.size() > kMaxReplayBytes) {
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                               "%1 is too large to be a replay (%2 "
                                               "bytes; a replay has at most %3)"),
                      {name, Number(bytes.size()), Number(kMaxReplayBytes)});
  }
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    // Bytes that end inside the magic are a cut file, not a foreign one. That includes an empty
    // file, as nothing is the start of anything.
    if (kMagic.substr(0, bytes.size()) == bytes) {
      throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                                 "%1 is cut short: it ends in the "
                                                 "middle of the replay"),
                        {name});
    }
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay", "%1 is not a replay of Korrandel"),
                      {name});
  }
  Reader in(bytes.substr(kMagic.size()), name);
  Replay replay;
  ReplayInfo& info = replay.info;
  info.format = static_cast<std::uint32_t>(
      in.Unsigned(std::numeric_limits<std::uint32_t>::max(),
                  KORRANDEL_TRANSLATE_NOOP("Replay", "its format is out of range")));
  // Format 1 is still read; its differences are the single unnamed set below and the absence of
  // Maps tokens.
  if (info.format != kFormatVersion && info.format != 1) {
    throw ReplayError(
        KORRANDEL_TRANSLATE_NOOP("Replay",
                                 "%1 is a replay in format %2, which this "
                                 "Korrandel (%3) does not read; it reads "
                                 "format %4"),
        {name, Number(info.format), std::string(ProgramVersion()), Number(kFormatVersion)});
  }
  info.programVersion =
      in.Text(kMaxVersionBytes, KORRANDEL_TRANSLATE_NOOP("Replay", "its version is too long"));
  info.rules = static_cast<std::uint32_t>(
      in.Unsigned(std::numeric_limits<std::uint32_t>::max(),
                  KORRANDEL_TRANSLATE_NOOP("Replay", "its rules are out of range")));
  if (info.format == 1) {
    // The maps alone, of the working folder it was made in.
    info.sets = {ReplaySet{StageSet{}, ReadMaps(in)}};
    info.gameSet = 0;
  } else {
    // A set holds two texts and three maps: at least 29 bytes.
    info.sets.resize(in.Count(2 + 3 * 9));
    // Besides leaving the game without a set, an empty list would make size() - 1 below wrap to a
    // huge limit.
    if (info.sets.empty()) {
      in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "no stage set"));
    }
    for (ReplaySet& set : info.sets) {
      set.set.name =
          in.Text(kMaxSetTextBytes, KORRANDEL_TRANSLATE_NOOP("Replay", "a set's name is too long"));
      set.set.folder = in.Text(kMaxSetTextBytes,
                               KORRANDEL_TRANSLATE_NOOP("Replay", "a set's folder is too long"));
      set.maps = ReadMaps(in);
    }
    info.gameSet = static_cast<std::size_t>(
        in.Unsigned(info.sets.size() - 1,
                    KORRANDEL_TRANSLATE_NOOP("Replay", "its game's set is none of its sets")));
  }
  constexpr std::int64_t kLeast16 = std::numeric_limits<std::int16_t>::min();
  constexpr std::int64_t kMost16 = std::numeric_limits<std::int16_t>::max();
  info.barSpeed = static_cast<std::int16_t>(
      in.Signed(kLeast16, kMost16, KORRANDEL_TRANSLATE_NOOP("Replay", "a speed out of range")));
  info.ballSpeed = static_cast<std::int16_t>(
      in.Signed(kLeast16, kMost16, KORRANDEL_TRANSLATE_NOOP("Replay", "a speed out of range")));
  info.gameFrame = in.Unsigned(kMaxFrames, KORRANDEL_TRANSLATE_NOOP("Replay", "too many frames"));
  info.points = static_cast<std::int32_t>(
      in.Signed(0, std::numeric_limits<std::int32_t>::max(),
                KORRANDEL_TRANSLATE_NOOP("Replay", "its points are out of range")));
  info.frames = in.Unsigned(kMaxFrames, KORRANDEL_TRANSLATE_NOOP("Replay", "too many frames"));
  info.endDigest = in.Fixed();

  Tape& tape = replay.tape;
  tape.texts.resize(in.Count());
  for (std::string& text : tape.texts) {
    text = in.Text(kMaxTextBytes, KORRANDEL_TRANSLATE_NOOP("Replay", "a text is too long"));
  }
  tape.pieces.resize(in.Count());
  // Frames in one playing of each piece, counted once here so that the runs can be added up
  // without walking their tokens again.
  std::vector<std::uint64_t> pumps(tape.pieces.size());
  for (std::size_t i = 0; i < tape.pieces.size(); ++i) {
    std::vector<Token>& piece = tape.pieces[i];
    const std::size_t size = static_cast<std::size_t>(
        in.Unsigned(kMaxPieceTokens, KORRANDEL_TRANSLATE_NOOP("Replay", "a piece is too long")));
    // TapeReader looks at a piece's first token without asking for its size, so an empty piece
    // must not get through.
    if (size == 0) {
      in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "an empty piece"));
    }
    piece.reserve(size);
    for (std::size_t t = 0; t < size; ++t) {
      piece.push_back(ReadToken(in, tape.texts.size(), info.format == 1 ? 0 : info.sets.size()));
      pumps[i] += piece.back().kind == Token::Kind::Pump ? 1u : 0u;
    }
  }
  tape.runs.resize(in.Count());
  std::uint64_t frames = 0;
  for (Tape::Run& run : tape.runs) {
    if (tape.pieces.empty()) {
      in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "a run of no piece"));
    }
    run.piece = static_cast<std::uint32_t>(in.Unsigned(
        tape.pieces.size() - 1, KORRANDEL_TRANSLATE_NOOP("Replay", "a run of no piece")));
    run.times = in.Unsigned(kMaxFrames, KORRANDEL_TRANSLATE_NOOP("Replay", "a run is too long"));
    // TapeReader plays a piece once before it looks at `times`, so a run of 0 would still be
    // played.
    if (run.times == 0) {
      in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "an empty run"));
    }
    const std::uint64_t pumped = pumps[run.piece];
    // Tests by division because pumped * times could overflow. `frames` never exceeds kMaxFrames,
    // so the subtraction holds. Pieces without a Pump add no frames and are bound by the limit on
    // `times` alone.
    if (pumped != 0 && run.times > (kMaxFrames - frames) / pumped) {
      in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "too many frames"));
    }
    frames += pumped * run.times;
  }
  // Fewer is no fault: Recorder counts a frame as PumpEvents is called but notes its Pump after
  // the window answers, so a game handed over in between has one frame more than its tape has
  // pumps.
  if (frames > info.frames) {
    in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "more frames than it says"));
  }
  tape.checkpoints.resize(in.Count());
  std::uint64_t frame = 0;
  for (Checkpoint& checkpoint : tape.checkpoints) {
    const std::uint64_t step =
        in.Unsigned(kMaxFrames, KORRANDEL_TRANSLATE_NOOP("Replay", "a digest past its end"));
    // A step of 0 would name the same frame twice. `frame` stays at or below info.frames, so the
    // subtraction cannot wrap.
    if (step == 0 || step > info.frames - frame) {
      in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "a digest past its end"));
    }
    frame += step;
    checkpoint.frame = frame;
    checkpoint.digest = in.Fixed();
  }
  if (in.Left() != 0) {
    in.Damaged(KORRANDEL_TRANSLATE_NOOP("Replay", "bytes after its end"));
  }
  return replay;
}

// Checks the file's kind and size before reading it, then leaves the contents to Decode.
Replay ReadReplayFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code error;
  // A FIFO or a device has no size to ask, and reading one could wait for
  // ever: a replay is a regular file.
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  // When status itself fails, this test is passed over and the file_size call below decides, with
  // the system's own reason in the message.
  if (!error && !std::filesystem::is_regular_file(status)) {
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay", "%1: cannot read the replay (%2)"),
                      {name, KORRANDEL_TRANSLATE_NOOP("Replay", "not a regular file")});
  }
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay", "%1: cannot read the replay (%2)"),
                      {name, error.message()});
  }
  // Tested before the read, so an oversized file is never loaded into memory; Decode tests again
  // the bytes it is really given.
  if (size > kMaxReplayBytes) {
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                               "%1 is too large to be a replay (%2 "
                                               "bytes; a replay has at most %3)"),
                      {name, Number(size), Number(kMaxReplayBytes)});
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that does not open has its fail bit set without the end-of-file bit and is reported
  // here; otherwise its empty bytes would reach Decode and be called cut short.
  if (!in && !in.eof()) {
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay", "%1: cannot read the replay (%2)"),
                      {name, KORRANDEL_TRANSLATE_NOOP("Replay", "read error")});
  }
  return Decode(bytes, name);
}

namespace {

// The maps of `found` that differ from those the set was made on, each with
// why.
std::vector<ReplayPart> Differing(const MapDigests& made, const MapDigests& found) {
  std::vector<ReplayPart> differ;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i] == made[i]) {
      continue;
    }
    // Stages count from 1, the digests from 0: index 0 is the map of stage 1.
    const std::string map = StageMapFileName(static_cast<std::int16_t>(i + 1));
    // A map missing when the replay was made is named as such first; "missing here" is for one
    // that existed then. One present both times but different gets its bare name.
    differ.push_back({!made[i].present
                          ? KORRANDEL_TRANSLATE_NOOP("Replay", "%1 (missing when it was made)")
                      : !found[i].present ? KORRANDEL_TRANSLATE_NOOP("Replay", "%1 (missing here)")
                                          : "%1",
                      {map}});
  }
  return differ;
}

// The set in no folder: the message names it, where it was looked for,
// and the maps that differ in the folder nearest to it (the first of those
// with the fewest maps that differ).
[[noreturn]] void Nowhere(const ReplaySet& set, const std::vector<std::filesystem::path>& looked) {
  std::vector<std::string> places;
  std::vector<ReplayPart> nearest;
  std::string near;
  for (const std::filesystem::path& folder : looked) {
    std::error_code noFolder;
    // The message should name a real place, so an empty path is shown as the working folder. The
    // error_code form keeps a failure there from throwing in place of this message.
    const std::string place =
        folder.empty() ? std::filesystem::current_path(noFolder).string() : folder.string();
    places.push_back(place);
    std::vector<ReplayPart> differ = Differing(set.maps, DigestMaps(folder));
    if (near.empty() || differ.size() < nearest.size()) {
      nearest = std::move(differ);
      near = place;
    }
  }
  std::string joined;
  for (const std::string& place : places) {
    joined += (joined.empty() ? "" : kListJoin) + place;
  }
  const std::string first = JoinParts(nearest);
  if (!set.set.name.empty()) {
    // %1 is the list of differing maps in all three messages, though it comes late in the
    // sentence. The same parts also go in unjoined as the last argument, each with its own
    // pattern.
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                               "This replay was made on the set %2, whose maps "
                                               "are not here: looked in %3; in %4, %1 differ "
                                               "from the maps it was made on"),
                      {first, set.set.name, joined, near}, nearest);
  }
  if (!set.set.folder.empty()) {
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                               "This replay was made on the maps of %2, which "
                                               "are not here: looked in %3; in %4, %1 differ "
                                               "from the maps it was made on"),
                      {first, set.set.folder.string(), joined, near}, nearest);
  }
  throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                             "This replay was made on other maps, which are not "
                                             "here: looked in %2; in %3, %1 differ from the maps "
                                             "it was made on"),
                    {first, joined, near}, nearest);
}

}  // namespace

// Returns one set for each of info.sets, in the same order, so that gameSet and the values of Maps
// tokens index the result too. Each set must be found, not just the game's, since the tape may
// change to any of them.
std::vector<StageSet> CheckPlayable(const ReplayInfo& info, const SetFolders& folders) {
  // The rules number decides, not the program version, which only appears in the message.
  if (info.rules != kRulesVersion) {
    throw ReplayError(KORRANDEL_TRANSLATE_NOOP("Replay",
                                               "This replay was made by Korrandel %1, "
                                               "which plays by other rules (%2) than "
                                               "this Korrandel %3 (%4): it would not "
                                               "play the same game"),
                      {info.programVersion, Number(info.rules), std::string(ProgramVersion()),
                       Number(kRulesVersion)});
  }
  std::vector<StageSet> found;
  for (const ReplaySet& set : info.sets) {
    std::vector<std::filesystem::path> looked = folders(set);
    if (looked.empty()) {
      looked.emplace_back();  // the working folder
    }
    // The first folder whose digests all match is taken, so the order `folders` gives is the order
    // of preference. Names play no part in the match.
    const auto there = std::find_if(looked.begin(), looked.end(), [&](const auto& folder) {
      return DigestMaps(folder) == set.maps;
    });
    if (there == looked.end()) {
      Nowhere(set, looked);
    }
    // The name comes from the replay, the folder from where the maps were found here.
    found.push_back({set.set.name, *there});
  }
  return found;
}

// Looks for each set in this one folder, so a replay whose sets have different maps cannot pass.
std::vector<StageSet> CheckPlayable(const ReplayInfo& info,
                                    const std::filesystem::path& mapsFolder) {
  return CheckPlayable(info, [&mapsFolder](const ReplaySet&) {
    return std::vector<std::filesystem::path>{mapsFolder};
  });
}

// Compares the phase with that of the last call, so it must be called between the end of one game
// and the start of the next, or both count as one. `frame` is the caller's own count and is kept
// as the game's first frame.
void GameWatch::Note(const Game& game, std::uint64_t frame) {
  // A start refused for its speed box neither begins a game nor ends one.
  if (game.Phase() == GamePhase::RefusingStart) {
    return;
  }
  if (game.Phase() == GamePhase::InPlay) {
    if (!inPlay) {
      inPlay = true;
      ended = false;
      ++begun;
      gameFrame = frame;
    }
    // Taken only in play, so after the end it keeps the points last noted while the game ran.
    points = game.Points();
  } else if (inPlay) {
    inPlay = false;
    // Stays set when later calls find no game in play, so the caller can still see that a game has
    // ended; a new game clears it.
    ended = true;
  }
}

}  // namespace korrandel::records
