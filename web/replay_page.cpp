#include "web/replay_page.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The page's side: KorrandelReplays in replays.js. Texts go as UTF-8; a
// refusal goes as JSON, its English text and arguments for the page to put
// in the language shown, as the window's TranslatedText does.

// clang-format off
EM_ASYNC_JS(void, PageRefuseReplay, (const char* error), {
  await KorrandelReplays.refuse(JSON.parse(UTF8ToString(error)));
});
EM_ASYNC_JS(void, PageReplayEndBox, (int points, int how, int stage), {
  await KorrandelReplays.ended(points, how, stage);
});
// clang-format on

namespace korrandel::web {

namespace {

std::optional<std::string> watchAsked;

// `text` as a JSON string.
std::string Json(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// {"text": ..., "arguments": [...]} of one text and its arguments.
std::string JsonPart(const char* text, const std::vector<std::string>& arguments) {
  std::string part = "{\"text\":" + Json(text) + ",\"arguments\":[";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    part += (i > 0 ? "," : "") + Json(arguments[i]);
  }
  return part + "]";
}

}  // namespace

void ReplayEnd::Happened(const PlayReport& report) {
  // As the desktop's box: the last miss or win on the tape, where it was.
  if (report.what == PlayReport::What::Miss || report.what == PlayReport::What::Win) {
    how = report.what == PlayReport::What::Win ? How::Won : How::Missed;
    stage = report.stage;
  }
}

void ShowRefusal(const records::ReplayError& error, const std::string& file,
                 const std::string& name) {
  std::vector<std::string> arguments = error.arguments;
  std::replace(arguments.begin(), arguments.end(), file, name);
  std::string json = JsonPart(error.text, arguments) + ",\"listed\":[";
  for (std::size_t i = 0; i < error.listed.size(); ++i) {
    json += (i > 0 ? "," : "") + JsonPart(error.listed[i].text, error.listed[i].arguments) + "}";
  }
  json += "]}";
  PageRefuseReplay(json.c_str());
}

void ShowReplayEnd(std::int32_t points, const ReplayEnd& end) {
  PageReplayEndBox(points, static_cast<int>(end.Ended()), end.Stage());
}

void AskWatch(std::string name) {
  watchAsked = std::move(name);
}

std::optional<std::string> TakeWatchAsked() {
  std::optional<std::string> asked = std::move(watchAsked);
  watchAsked.reset();
  return asked;
}

}  // namespace korrandel::web
