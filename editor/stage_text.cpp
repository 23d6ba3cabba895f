/*
 * Turns map files into lines whose cells can be edited, and joins them again. ReadStageSet lets
 * the game's loader check a file before FromBytes splits it. Grid, Apply, Mended and ChangedCells
 * all reach cells through Code and SetCode, so they agree on what a character means. Apply and
 * Mended return a changed set and leave the caller's as it was.
 */
#include "editor/stage_text.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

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

StageText StageText::FromBytes(const std::string& bytes) {
  StageText stage;
  stage.lines.clear();
  std::size_t at = 0;
  // Lines end as the loader ends them: at CR LF, CR alone, or the file's end.
  while (static_cast<int>(stage.lines.size()) < kMapLines && at < bytes.size()) {
    // A line feed without a CR before it stays in the text: "01\n2" followed by CR is one line of
    // four characters.
    const std::size_t cr = bytes.find('\r', at);
    Line line;
    if (cr == std::string::npos) {
      line.text = bytes.substr(at);
      at = bytes.size();
    } else {
      line.text = bytes.substr(at, cr - at);
      // The bounds check covers a CR that is the file's last byte. For "012\r\n345", cr is 3 and
      // the next line starts at 5.
      const bool lf = cr + 1 < bytes.size() && bytes[cr + 1] == '\n';
      line.end = lf ? "\r\n" : "\r";
      at = cr + line.end.size();
    }
    stage.lines.push_back(std::move(line));
  }
  // A line end at the very end of the file begins no further line, so 32 ended lines are still one
  // short.
  if (static_cast<int>(stage.lines.size()) < kMapLines) {
    throw GameError("the map ends before line " + std::to_string(kMapLines));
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

std::int16_t StageText::Code(int col, int row) const {
  const std::string& text = lines.at(static_cast<std::size_t>(row)).text;
  if (col >= static_cast<int>(text.size())) {
    return 0;
  }
  const char c = text[static_cast<std::size_t>(col)];
  return c >= '0' && c <= '9' ? static_cast<std::int16_t>(c - '0') : 0;
}

void StageText::SetCode(int col, int row, std::int16_t code) {
  std::string& text = lines.at(static_cast<std::size_t>(row)).text;
  const auto at = static_cast<std::size_t>(col);
  if (text.size() <= at) {
    // Column 5 of "012" first makes it "012000", then the last 0 takes the code.
    text.resize(at + 1, '0');
  }
  // The code must be 0 to 9 to give a digit that Code reads back.
  text[at] = static_cast<char>('0' + code);
}

FieldMap StageText::Grid() const {
  FieldMap grid{};
  for (int row = 0; row < kMapLines; ++row) {
    for (int col = 0; col < kEditedColumns; ++col) {
      grid[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = Code(col, row);
    }
  }
  return grid;
}

StageSet ReadStageSet(const std::filesystem::path& folder) {
  StageSet set;
  for (int stage = 1; stage <= kStages; ++stage) {
    const char* name = StageMapFileName(static_cast<std::int16_t>(stage));
    GameState record;
    // FromBytes checks only the number of lines; a line of more than 8 characters is caught here.
    // The grid read into `record` is dropped.
    ReadStageMap(record, folder, name, {});
    // Binary, as a text mode that turns CR LF into LF would take away the CRs FromBytes splits at.
    std::ifstream in(folder / name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    set[static_cast<std::size_t>(stage - 1)] = StageText::FromBytes(bytes);
  }
  return set;
}

std::array<FieldMap, kStages> Grids(const StageSet& set) {
  std::array<FieldMap, kStages> grids{};
  for (std::size_t stage = 0; stage < set.size(); ++stage) {
    grids[stage] = set[stage].Grid();
  }
  return grids;
}

int MirrorColumn(int col) {
  constexpr int kMirror = 7;
  // Column 2 gives 7 - 2 = 5, and 5 gives 2 back. A column outside 1 to 6 gives itself, so a
  // mirrored stroke there writes the same cell twice.
  return col >= 1 && col <= kMirror - 1 ? kMirror - col : col;
}

StageSet Apply(StageSet set, const Stroke& stroke) {
  StageText& stage = set.at(static_cast<std::size_t>(stroke.stage));
  auto draw = [&](int col, int row) {
    stage.SetCode(col, row, stroke.code);
    if (stroke.mirrored) {
      stage.SetCode(MirrorColumn(col), row, stroke.code);
    }
  };
  switch (stroke.reach) {
    case Reach::Cell:
      draw(stroke.col, stroke.row);
      break;
    case Reach::Row:
      // A mirrored row writes each cell twice with the same code, to no further effect.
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

StageSet Mended(const StageSet& author, const std::array<FieldMap, kStages>& mended) {
  StageSet set = author;
  for (std::size_t stage = 0; stage < set.size(); ++stage) {
    for (int row = 0; row < kMapLines; ++row) {
      for (int col = 0; col < kEditedColumns; ++col) {
        const std::int16_t code =
            mended[stage][static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
        // Without this test, SetCode would lengthen short lines and turn other characters that
        // read as 0 into '0'. A line "12" whose mended column 4 is 0 stays two characters long.
        if (set[stage].Code(col, row) != code) {
          set[stage].SetCode(col, row, code);
        }
      }
    }
  }
  return set;
}

int ChangedCells(const StageSet& a, const StageSet& b) {
  int changed = 0;
  for (std::size_t stage = 0; stage < a.size(); ++stage) {
    for (int row = 0; row < kMapLines; ++row) {
      for (int col = 0; col < kEditedColumns; ++col) {
        // Codes are compared, not text: a blank and a '0' count as equal.
        changed += a[stage].Code(col, row) != b[stage].Code(col, row) ? 1 : 0;
      }
    }
  }
  return changed;
}

int MessageLine(const std::string& message) {
  static const std::regex kLine("line ([0-9]+): ");
  std::smatch match;
  return std::regex_search(message, match, kLine) ? std::stoi(match[1].str()) : 0;
}

}  // namespace korrandel::editor
