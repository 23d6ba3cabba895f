// What the score board's tests and its benchmark stand on: the real
// korrandel-board started on a loopback port of its own, plain HTTP
// requests to it over a socket, and a PostgreSQL cluster of their own, made
// in a scratch folder and started and stopped by them (as the user postgres
// when root runs them).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace korrandel {

struct HttpAnswer {
  int status = 0;       // 0: no answer came
  std::string headers;  // as they came, each line ending in CR LF
  std::string body;

  // The value of the header `name` (in any case); "" when there is none.
  std::string Header(const std::string& name) const;
};

// One request to 127.0.0.1:`port` on a connection of its own, its target
// sent as it is given, from the loopback address `from`. `length`, when
// given, is the Content-Length said, whatever the body sent; `headers`, each
// ending in CR LF, go with it.
HttpAnswer Http(std::uint16_t port, const std::string& method, const std::string& target,
                const std::string& body = "", std::int64_t length = -1,
                const std::string& headers = "", const char* from = "127.0.0.1");

// The board, started in `folder` with `arguments` after the program's name
// and, unless they say where, --listen 127.0.0.1:0; its port once it
// listens. `program`: the board built here unless it is given.
class BoardProcess {
 public:
  BoardProcess(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
               const std::filesystem::path& program = {});
  std::uint16_t Port() const { return port; }
  ChildProcess& Process() { return *child; }
  // Ends it as a crash would: SIGKILL, no chance to finish anything.
  void Kill();

 private:
  std::unique_ptr<ChildProcess> child;
  std::uint16_t port = 0;
};

// The receipt's answer once it no longer says "waiting" (or at the outer
// limit, as it is then).
HttpAnswer Settled(std::uint16_t port, const std::string& receipt);
// The receipt's path in a 202's body, or "".
std::string ReceiptIn(const std::string& body);

// A PostgreSQL server of the test's own, on a Unix socket in its scratch
// folder; stopped and removed at destruction.
class PostgresCluster {
 public:
  PostgresCluster();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // The connection text the board takes.
  std::string Uri() const;
  void Start();
  void Stop();

 private:
  // Runs one of the server's programs, as postgres when root.
  void RunTool(const std::string& tool, const std::vector<std::string>& arguments);

  std::filesystem::path bin;
  std::filesystem::path folder;
};

}  // namespace korrandel
