/*
 * Starts a real board as a child process, speaks HTTP to it over a fresh socket for each request,
 * and runs a throwaway PostgreSQL cluster. The board's constructor blocks until the child prints
 * the port it listens on, which callers then pass to Http; a receipt path found in an answer can
 * be polled until it settles. The cluster's constructor prepares a scratch folder, initializes the
 * data there and starts the server, with each server program run through RunTool. A board that
 * does not listen or a tool that fails throws, while a request that gets no answer returns status
 * 0.
 */
#include "harness/board_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace korrandel {

namespace {

// The outer limit of a wait for the board or the cluster, which ends only a
// wait for what never comes: many times what they take on a loaded machine.
constexpr auto kPatience = std::chrono::minutes(2);

}  // namespace

HttpAnswer Http(std::uint16_t port, const std::string& method, const std::string& target,
                const std::string& body, std::int64_t length, const std::string& headers,
                const char* from) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) {
    return {};
  }
  sockaddr_in source{};
  source.sin_family = AF_INET;
  // Binding before connecting fixes the source address the board sees; the port stays 0, so the
  // kernel picks a free one.
  if (inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
      bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
    close(fd);
    return {};
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return {};
  }
  // "Connection: close" matters to the reading loop below, which stops only when the peer closes
  // or an error comes and never looks at the answer's own length.
  const std::string request =
      method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
      "Content-Length: " + std::to_string(length >= 0 ? length : std::ssize(body)) + "\r\n" +
      headers + "\r\n" + body;
  // A board that answers before the whole body came may close meanwhile:
  // its answer is read all the same.
  for (std::size_t sent = 0; sent < request.size();) {
    // send may take only part of the request, hence the loop. MSG_NOSIGNAL makes writing to a
    // closed connection return an error, where SIGPIPE would by default end this whole process.
    const ssize_t wrote = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) {
      break;
    }
    sent += static_cast<std::size_t>(wrote);
  }
  std::string answer;
  char buffer[65536];
  for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  HttpAnswer parsed;
  // "HTTP/1.1 200" is 12 characters, with the status at 9 to 11; anything shorter or different
  // leaves the status at 0.
  if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) {
    return parsed;
  }
  parsed.status = std::stoi(answer.substr(9, 3));
  const std::size_t end = answer.find("\r\n\r\n");
  const std::size_t line = answer.find("\r\n");
  // From line + 2, just past the status line, end - line characters reach up to end + 2, so the
  // last header keeps its CR LF as Header expects.
  parsed.headers = end == std::string::npos ? "" : answer.substr(line + 2, end - line);
  parsed.body = end == std::string::npos ? "" : answer.substr(end + 4);
  return parsed;
}

std::string HttpAnswer::Header(const std::string& name) const {
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  // The colon is part of the match, so asking for "Content" does not find "Content-Type". The
  // first matching line wins.
  const std::string wanted = lower(name) + ":";
  for (std::size_t at = 0; at < headers.size();) {
    const std::size_t next = headers.find("\r\n", at);
    const std::string line = headers.substr(at, next - at);
    if (lower(line.substr(0, wanted.size())) == wanted) {
      const std::size_t value = line.find_first_not_of(' ', wanted.size());
      return value == std::string::npos ? "" : line.substr(value);
    }
    at = next == std::string::npos ? headers.size() : next + 2;
  }
  return {};
}

BoardProcess::BoardProcess(const std::filesystem::path& folder,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& program) {
  std::vector<std::string> command{program.empty() ? KORRANDEL_BOARD : program.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Port 0 lets the kernel choose a free port, so boards running at the same time do not collide;
  // the port chosen is read from the child's output below.
  if (std::find(arguments.begin(), arguments.end(), "--listen") == arguments.end()) {
    command.insert(command.end(), {"--listen", "127.0.0.1:0"});
  }
  ChildOptions options;
  options.folder = folder;
  child = std::make_unique<ChildProcess>(command, options);
  // Only the first line of stdout is looked at, so the board must announce its port before it
  // prints anything else there.
  const std::optional<std::string> line = child->ReadLine(kPatience);
  const std::string said = "listening on 127.0.0.1:";
  const std::size_t at = line ? line->find(said) : std::string::npos;
  if (at == std::string::npos) {
    throw std::runtime_error("the board did not listen: " + Describe(child->Finish()));
  }
  port = static_cast<std::uint16_t>(std::stoi(line->substr(at + said.size())));
}

void BoardProcess::Kill() {
  kill(child->Pid(), SIGKILL);
  child->Finish();
}

// Finds the key only as written here, with no space after the colon, and takes everything up to
// the next quote without undoing escapes.
std::string ReceiptIn(const std::string& body) {
  const std::string key = "\"receipt\":\"";
  const std::size_t at = body.find(key);
  if (at == std::string::npos) {
    return {};
  }
  const std::size_t from = at + key.size();
  return body.substr(from, body.find('"', from) - from);
}

HttpAnswer Settled(std::uint16_t port, const std::string& receipt) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    HttpAnswer answer = Http(port, "GET", receipt);
    // A request that failed has an empty body, so it also ends the polling and is returned with
    // status 0. The time is checked after the request, so at least one is made.
    if (answer.body.find("\"waiting\"") == std::string::npos ||
        std::chrono::steady_clock::now() > until) {
      return answer;
    }
    // The next look at the receipt, not a wait for it to change.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

namespace {

// The newest PostgreSQL server's programs Debian installs, 15 on Debian 12.
std::filesystem::path PostgresPrograms() {
  std::filesystem::path newest;
  int newestVersion = 0;
  std::error_code error;
  // With the error code, a missing folder gives an empty loop instead of an exception, and the
  // message below reports it.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    // Compared as numbers, so 15 beats 9; a name that does not start with a number gives 0 and is
    // never chosen.
    const int version = std::atoi(entry.path().filename().c_str());
    if (std::filesystem::exists(entry.path() / "bin" / "initdb") && version > newestVersion) {
      newest = entry.path() / "bin";
      newestVersion = version;
    }
  }
  if (newest.empty()) {
    throw std::runtime_error(
        "no PostgreSQL server in /usr/lib/postgresql: scripts/setup installs it");
  }
  return newest;
}

}  // namespace

PostgresCluster::PostgresCluster() : bin(PostgresPrograms()) {
  std::string scratch = (std::filesystem::temp_directory_path() / "korrandel-pg-XXXXXX").string();
  // mkdtemp writes the folder's real name over the six X's in place, so scratch holds the final
  // path afterwards.
  if (mkdtemp(scratch.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder for PostgreSQL");
  }
  folder = scratch;
  // PostgreSQL refuses to run as root, so RunTool switches to the user postgres, who must own this
  // folder before initdb writes to it.
  if (geteuid() == 0) {
    const passwd* postgres = getpwnam("postgres");
    if (postgres == nullptr || chown(folder.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
      throw std::runtime_error("cannot give the scratch folder to the user postgres");
    }
  }
  RunTool("initdb", {"-D", (folder / "data").string(), "-A", "trust", "-U", "board", "--no-sync",
                     "-E", "UTF8"});
  Start();
}

PostgresCluster::~PostgresCluster() {
  try {
    // An immediate stop skips the clean shutdown, as the data is deleted next. RunTool throws if
    // the server is already down, and no exception may leave a destructor.
    RunTool("pg_ctl", {"-D", (folder / "data").string(), "-m", "immediate", "-w", "stop"});
  } catch (const std::exception&) {
    // Stopped already.
  }
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

std::string PostgresCluster::Uri() const {
  // A host that is a path means the folder of a Unix socket; the port only forms the socket's file
  // name.
  return "postgresql:///postgres?host=" + folder.string() + "&port=5432&user=board";
}

void PostgresCluster::Start() {
  // With TCP off, the fixed port 5432 cannot clash with another server, since each cluster has its
  // own socket folder. -w returns once the server is ready, and the data folder survives a Stop,
  // so starting again finds the same data.
  RunTool("pg_ctl",
          {"-D", (folder / "data").string(), "-l", (folder / "log").string(), "-w", "-o",
           "-c listen_addresses='' -k " + folder.string() + " -p 5432 -c fsync=off", "start"});
}

void PostgresCluster::Stop() {
  RunTool("pg_ctl", {"-D", (folder / "data").string(), "-m", "fast", "-w", "stop"});
}

void PostgresCluster::RunTool(const std::string& tool, const std::vector<std::string>& arguments) {
  std::vector<std::string> command;
  if (geteuid() == 0) {
    // The "--" keeps runuser from taking the tool's own options as its own.
    command = {std::filesystem::exists("/usr/sbin/runuser") ? "/usr/sbin/runuser" : "/sbin/runuser",
               "-u", "postgres", "--"};
  }
  command.push_back((bin / tool).string());
  command.insert(command.end(), arguments.begin(), arguments.end());
  ChildOptions options;
  options.folder = folder;
  const ChildResult result = RunChild(command, options);
  // exitCode is empty when a signal or the deadline ended the tool; that also differs from 0, so
  // it throws.
  if (result.exitCode != 0) {
    throw std::runtime_error(tool + " failed: " + Describe(result));
  }
}

}  // namespace korrandel
