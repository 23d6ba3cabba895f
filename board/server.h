// Server: the board on the network, through GNU libmicrohttpd, which Debian
// keeps as a library made to serve the open internet: it reads the HTTP
// itself, bounds each connection's memory and idle time and the connections
// of each address, and hands the board a request's path, its name and its
// body in pieces, which the board stops taking at the replay's cap. Each
// address may make only so many requests a minute; past that it is told to
// wait (429, with Retry-After). So many replays of one address may wait to
// be played again (429 past them), and so many of all (503): a flood of
// replays costs the board its queue's bound, no more. A database that is
// away answers 503. The game's page, when the board is given its folder, is
// served under /play/ (board/page_folder.h), and each game on the tables
// links to it playing that game's replay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "board/page_folder.h"
#include "board/store.h"
#include "board/verifier.h"

struct MHD_Daemon;

namespace korrandel::board {

struct ServerOptions {
  std::string address = "127.0.0.1";  // IPv4 or IPv6, as digits
  std::uint16_t port = 8080;          // 0: any free one
  int requestsPerMinute = 120;        // of one address
  // The folder of the game's page to serve under /play/; nothing: none.
  std::optional<std::filesystem::path> page;
  int waitingPerAddress = 10;  // replays of one address waiting to be played again
  int mostWaiting = 1000;      // replays waiting of all addresses
};

class Server {
 public:
  // Starts serving; throws GameError when it cannot listen there, or when
  // the page's folder holds no page.
  Server(Store& store, Verifier& verifier, const ServerOptions& options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // The port it listens on.
  std::uint16_t Port() const;

  class Limiter;
  class Senders;

 private:
  Store& store;
  Verifier& verifier;
  std::unique_ptr<Limiter> limiter;
  std::unique_ptr<Senders> senders;
  const int mostWaiting;
  std::unique_ptr<PageFolder> page;
  MHD_Daemon* daemon = nullptr;

  friend struct Answering;
};

}  // namespace korrandel::board
