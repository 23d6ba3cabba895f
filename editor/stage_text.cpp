#include "editor/stage_text.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "field/field.h"
#include "game/game_error.h"

namespace korrandel::editor {

namespace {

// Rows of the field where bricks stand; below them are the bar's lines.
constexpr int kFirstPlayRow = 0;
constexpr int kLastPlayRow = 23;

}  // namespace

StageText::StageText() {
  for (int row = 0; row < kMapLines; ++row) {
    lines.push_back({std::string(kEditedColumns, '0'), "\r\n"});
  }
}

StageText StageText::FromBytes(const std::string& bytes, const char* name) {
  // The loader's own word on the text first, in its own messages.
  GameState check;
  ReadStageMapBytes(check, bytes, name);
  StageText stage;
  stage.lines.clear();
  std::size_t at = 0;
  // Lines end as the loader ends them: at CR LF, CR alone, or the file's end.
  while (static_cast<int>(stage.lines.size()) < kMapLines && at < bytes.size()) {
    const std::size_t cr = bytes.find('\r', at);
    Line line;
    if (cr == std::string::npos) {
      line.text = bytes.substr(at);
      at = bytes.size();
    } else {
      line.text = bytes.substr(at, cr - at);
      const bool lf = cr + 1 < bytes.size() && bytes[cr + 1] == '\n';
      line.end = lf ? "\r\n" : "\r";
      at = cr + line.end.size();
    }
    stage.lines.push_back(std::move(line));
  }
  stage.rest = bytes.substr(at);
  return stage;
}

std::string StageText::Bytes() const {
  std::string bytes;
  for (const Line& line : lines) {
    bytes += line.text + line.end;
  }
  return bytes + rest;
}

FieldMap StageText::Grid(const FieldMap& before, const char* name) const {
  GameState state;
  state.fieldMap = before;
  ReadStageMapBytes(state, Bytes(), name);
  return state.fieldMap;
}

bool StageText::Carried(int col, int row) const {
  return col > static_cast<int>(lines.at(static_cast<std::size_t>(row)).text.size());
}

void StageText::SetCode(int col, int row, std::int16_t code, FieldMap& shown) {
  auto cell = [&shown, row](int at) -> std::int16_t& {
    return shown[static_cast<std::size_t>(at)][static_cast<std::size_t>(row)];
  };
  auto digit = [](std::int16_t value) { return static_cast<char>('0' + value); };
  if (cell(col) == code) {
    return;
  }
  std::string& text = lines.at(static_cast<std::size_t>(row)).text;
  if (col < static_cast<int>(text.size())) {
    text[static_cast<std::size_t>(col)] = digit(code);
  } else {
    // Out to the cell, each column as the loader reads it now: 0 just right
    // of the old end, then what the stage before left.
    for (int between = static_cast<int>(text.size()); between < col; ++between) {
      text += digit(cell(between));
    }
    text += digit(code);
    // The new end clears the column after it: a code the stage before left
    // there is written out too. The longest line clears column 8, where no
    // line ever leaves a code.
    for (int after = col + 1; after < kMapLineMaxLength && cell(after) != 0; ++after) {
      text += digit(cell(after));
    }
  }
  cell(col) = code;
}

StageTexts ReadStageSet(const std::filesystem::path& folder) {
  StageTexts set;
  for (int stage = 1; stage <= kStages; ++stage) {
    const char* name = StageMapFileName(static_cast<std::int16_t>(stage));
    // The file as the game opens it, for the loader's words on one that
    // cannot be opened or read.
    GameState record;
    ReadStageMap(record, folder, name, {});
    std::ifstream in(folder / name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    set[static_cast<std::size_t>(stage - 1)] = StageText::FromBytes(bytes, name);
  }
  return set;
}

StageGrids Grids(const StageTexts& set) {
  StageGrids grids{};
  FieldMap before{};
  for (std::size_t stage = 0; stage < set.size(); ++stage) {
    grids[stage] = set[stage].Grid(before, StageMapFileName(static_cast<std::int16_t>(stage + 1)));
    before = grids[stage];
  }
  return grids;
}

int MirrorColumn(int col) {
  constexpr int kMirror = 7;
  // Column 2 gives 7 - 2 = 5, and 5 gives 2 back. A column outside 1 to 6 gives itself, so a
  // mirrored stroke there writes the same cell twice.
  return col >= 1 && col <= kMirror - 1 ? kMirror - col : col;
}

StageTexts Apply(StageTexts set, const Stroke& stroke) {
  const auto index = static_cast<std::size_t>(stroke.stage);
  FieldMap shown = Grids(set).at(index);
  StageText& stage = set[index];
  auto draw = [&](int col, int row) {
    stage.SetCode(col, row, stroke.code, shown);
    if (stroke.mirrored) {
      stage.SetCode(MirrorColumn(col), row, stroke.code, shown);
    }
  };
  switch (stroke.reach) {
    case Reach::Cell:
      draw(stroke.col, stroke.row);
      break;
    case Reach::Row:
      for (int col = 1; col < kEditedColumns; ++col) {
        draw(col, stroke.row);
      }
      break;
    case Reach::Column:
      for (int row = kFirstPlayRow; row <= kLastPlayRow; ++row) {
        draw(stroke.col, row);
      }
      break;
  }
  return set;
}

StageTexts Mended(const StageTexts& author, const StageGrids& mended) {
  StageTexts set = author;
  FieldMap before{};
  for (std::size_t stage = 0; stage < set.size(); ++stage) {
    // Over the stage before as mended: what it leaves to this one now.
    FieldMap shown =
        set[stage].Grid(before, StageMapFileName(static_cast<std::int16_t>(stage + 1)));
    for (int row = 0; row < kMapLines; ++row) {
      for (int col = 0; col < kEditedColumns; ++col) {
        set[stage].SetCode(
            col, row, mended[stage][static_cast<std::size_t>(col)][static_cast<std::size_t>(row)],
            shown);
      }
    }
    before = shown;
  }
  return set;
}

int ChangedCells(const StageTexts& a, const StageTexts& b) {
  const StageGrids first = Grids(a);
  const StageGrids second = Grids(b);
  int changed = 0;
  for (std::size_t stage = 0; stage < first.size(); ++stage) {
    for (std::size_t col = 0; col < kEditedColumns; ++col) {
      for (std::size_t row = 0; row < kMapLines; ++row) {
        changed += first[stage][col][row] != second[stage][col][row] ? 1 : 0;
      }
    }
  }
  return changed;
}

std::optional<MapProblem> LoaderProblem(const std::string& bytes, const char* name) {
  GameState check;
  try {
    ReadStageMapBytes(check, bytes, name);
    return std::nullopt;
  } catch (const GameError& error) {
    // The loader's counters: the row it could not fill, and the pass over
    // that row's characters it stopped at, one past the last it may fill.
    return MapProblem{error.what(), check.mapRow + 1, check.mapCol};
  }
}

int MessageLine(const std::string& message) {
  // The loader names a line as "line N: ", after the causes it knows.
  constexpr std::string_view kLine = "line ";
  constexpr std::string_view kAfter = ": ";
  for (std::size_t at = message.find(kLine); at != std::string::npos;
       at = message.find(kLine, at + 1)) {
    const char* first = message.data() + at + kLine.size();
    const char* last = message.data() + message.size();
    int line = 0;
    const auto [end, error] = std::from_chars(first, last, line);
    if (error == std::errc() && first < last && *first != '-' &&
        std::string_view(end, static_cast<std::size_t>(last - end)).starts_with(kAfter)) {
      return line;
    }
  }
  return 0;
}

}  // namespace korrandel::editor
