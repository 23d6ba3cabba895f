#include "board/server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "board/intake.h"
#include "board/pages.h"
#include "records/replay.h"

namespace korrandel::board {

namespace {

// Bounds of each connection: connections at once over all and from one
// address, seconds a connection may stay idle, and the memory of its
// headers and buffers.
constexpr unsigned kConnections = 256;
constexpr unsigned kConnectionsPerAddress = 16;
constexpr unsigned kIdleSeconds = 30;
constexpr std::size_t kConnectionMemory = 64 * 1024;
// Threads that read requests and answer them.
constexpr unsigned kServingThreads = 4;
// Addresses the limiter remembers before it forgets those with their
// allowance whole, and the queue's bound before it forgets them all.
constexpr std::size_t kAddressesKept = 65536;

}  // namespace

// Each address's allowance of requests: a bucket of a minute's requests that
// refills evenly over the minute. An address is held no longer than its
// allowance needs: once a minute the buckets whole again are forgotten, so
// an address stays in memory at most two minutes after its last request,
// and is never written down.
class Server::Limiter {
 public:
  explicit Limiter(int perMinute) : most(perMinute) {}

  // 0 when the request may go on, or else the seconds until the address
  // may make its next one.
  int Allow(const std::string& address) {
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard lock(mutex);
    if (buckets.size() > kAddressesKept || now - swept >= std::chrono::minutes(1)) {
      Forget(now);
      swept = now;
    }
    auto [at, fresh] = buckets.try_emplace(address, Bucket{most, now});
    Bucket& bucket = at->second;
    if (!fresh) {
      Refill(bucket, now);
    }
    if (bucket.tokens < 1) {
      return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) * 60 / most)));
    }
    bucket.tokens -= 1;
    return 0;
  }

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point last;
  };

  void Refill(Bucket& bucket, std::chrono::steady_clock::time_point now) const {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.last).count();
    bucket.tokens = std::min(most, bucket.tokens + minutes * most);
    bucket.last = now;
  }
  void Forget(std::chrono::steady_clock::time_point now) {
    for (auto at = buckets.begin(); at != buckets.end();) {
      Refill(at->second, now);
      at = at->second.tokens >= most ? buckets.erase(at) : std::next(at);
    }
  }

  const double most;
  std::mutex mutex;
  std::map<std::string, Bucket> buckets;
  std::chrono::steady_clock::time_point swept = std::chrono::steady_clock::now();
};

// The replays each address sent that still wait to be played again, so that
// no one address fills the queue: looked at again in the database whenever
// it sends more. A board started anew knows none of them.
class Server::Senders {
 public:
  explicit Senders(int perAddress) : most(static_cast<std::size_t>(perAddress)) {}

  // Runs `receive` (the replay kept, its id; nothing when the board is full)
  // when `address` has room for one more waiting; false when it has not.
  template <typename Receive>
  bool Send(Store& store, const std::string& address, Receive receive) {
    const std::lock_guard lock(mutex);
    if (waiting.size() > kAddressesKept) {
      // Mostly those that sent once and never again, their replays played
      // since: all forgotten, as at a start, the bound of the replays
      // waiting of all holding meanwhile.
      waiting.clear();
    }
    std::vector<std::int64_t>& ids = waiting[address];
    ids = store.StillWaiting(ids);
    if (ids.size() >= most) {
      return false;
    }
    if (const std::optional<std::int64_t> id = receive()) {
      ids.push_back(*id);
    }
    if (ids.empty()) {
      waiting.erase(address);
    }
    return true;
  }

 private:
  const std::size_t most;
  std::mutex mutex;
  std::map<std::string, std::vector<std::int64_t>> waiting;
};

namespace {

// The seconds a sender is told to wait when the queue has no room for its
// replay: about what a worker takes for a few of them, on a board far
// behind.
constexpr int kQueueRetrySeconds = 30;

// What the board gathers of one request while its body comes.
struct Request {
  Route route;
  std::string body;
  bool tooLarge = false;
  bool answered = false;
};

// `retryAfter`: the seconds to wait before asking again, when not 0;
// `download`: the name of the file a browser keeps it in.
MHD_Result Send(MHD_Connection* connection, unsigned status, const std::string& body,
                const char* type, int retryAfter = 0, const std::string& download = "") {
  MHD_Response* response = MHD_create_response_from_buffer(
      body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) {
    return MHD_NO;
  }
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  if (retryAfter != 0) {
    MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER,
                            std::to_string(retryAfter).c_str());
  }
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  if (!download.empty()) {
    MHD_add_response_header(response, "Content-Disposition",
                            ("attachment; filename=\"" + download + "\"").c_str());
  }
  if (std::strncmp(type, "text/html", 9) == 0) {
    // The page needs no script, and runs none.
    MHD_add_response_header(response, "Content-Security-Policy",
                            "default-src 'none'; style-src 'unsafe-inline'");
  }
  const MHD_Result queued = MHD_queue_response(connection, status, response);
  MHD_destroy_response(response);
  return queued;
}

MHD_Result SendJson(MHD_Connection* connection, unsigned status, const std::string& json,
                    int retryAfter = 0) {
  return Send(connection, status, json + "\n", "application/json", retryAfter);
}

MHD_Result SendError(MHD_Connection* connection, unsigned status, const std::string& why,
                     int retryAfter = 0) {
  return SendJson(connection, status, "{\"error\":" + JsonText(why) + "}", retryAfter);
}

// The game's page may run its own script and program, from the board
// alone, and fetch the board's replays; nothing from elsewhere.
constexpr const char* kPagePolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; img-src 'self' data: blob:; "
    "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// A file of the page, sent from its descriptor. Its name never changes as
// the page is built again, so a browser asks each time whether it has
// changed (no-cache), and is told "not modified" (304) while its ETag holds.
MHD_Result SendPageFile(MHD_Connection* connection, const PageFolder::File& file) {
  const char* held =
      MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH);
  const bool unchanged = held != nullptr && file.tag == held;
  MHD_Response* response = unchanged
                               ? MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT)
                               : MHD_create_response_from_fd(file.size, file.descriptor);
  if (unchanged) {
    close(file.descriptor);
  }
  if (response == nullptr) {
    if (!unchanged) {
      close(file.descriptor);
    }
    return MHD_NO;
  }
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, std::string(file.type).c_str());
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-cache");
  MHD_add_response_header(response, MHD_HTTP_HEADER_ETAG, file.tag.c_str());
  if (file.type.starts_with("text/html")) {
    MHD_add_response_header(response, "Content-Security-Policy", kPagePolicy);
  }
  const MHD_Result queued =
      MHD_queue_response(connection, unchanged ? MHD_HTTP_NOT_MODIFIED : MHD_HTTP_OK, response);
  MHD_destroy_response(response);
  return queued;
}

// A query's text again, from its arguments as the server decoded them.
std::string Escaped(std::string_view text) {
  constexpr const char* kHex = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      escaped += c;
    } else {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
    }
  }
  return escaped;
}

MHD_Result AddArgument(void* query, MHD_ValueKind, const char* key, const char* value) {
  std::string& text = *static_cast<std::string*>(query);
  text += (text.empty() ? "?" : "&") + Escaped(key);
  if (value != nullptr) {
    text += "=" + Escaped(value);
  }
  return MHD_YES;
}

// /play, sent on to /play/ with its query, where the page's own files are
// beside it.
MHD_Result SendToPageFolder(MHD_Connection* connection) {
  std::string query;
  MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &AddArgument, &query);
  MHD_Response* response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
  if (response == nullptr) {
    return MHD_NO;
  }
  MHD_add_response_header(response, MHD_HTTP_HEADER_LOCATION, ("/play/" + query).c_str());
  const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_MOVED_PERMANENTLY, response);
  MHD_destroy_response(response);
  return queued;
}

std::string AddressOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (info == nullptr || info->client_addr == nullptr) {
    return {};
  }
  char text[INET6_ADDRSTRLEN] = {};
  const sockaddr* address = info->client_addr;
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
              sizeof text);
  }
  return text;
}

}  // namespace

struct Answering {
  static MHD_Result Answer(void* board, MHD_Connection* connection, const char* url,
                           const char* method, const char*, const char* upload,
                           std::size_t* uploadSize, void** context) {
    Server& server = *static_cast<Server*>(board);
    auto* request = static_cast<Request*>(*context);
    if (request == nullptr) {
      request = new Request{ReadRoute(method, url), {}, false, false};
      *context = request;
      if (const int wait = server.limiter->Allow(AddressOf(connection)); wait != 0) {
        request->answered = true;
        return SendError(connection, MHD_HTTP_TOO_MANY_REQUESTS,
                         "too many requests from this address: wait a minute", wait);
      }
      if (request->route.what == Route::What::SendReplay && !request->route.wrongMethod) {
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                         MHD_HTTP_HEADER_CONTENT_LENGTH);
        if (length != nullptr && std::strtoull(length, nullptr, 10) > kMaxSentBytes) {
          request->answered = true;
          return TooLarge(connection);
        }
      }
      return MHD_YES;
    }
    if (*uploadSize != 0) {
      if (!request->answered && request->route.what == Route::What::SendReplay) {
        if (request->body.size() + *uploadSize > kMaxSentBytes) {
          request->tooLarge = true;
          request->body.clear();
        } else if (!request->tooLarge) {
          request->body.append(upload, *uploadSize);
        }
      }
      *uploadSize = 0;
      return MHD_YES;
    }
    if (request->answered) {
      return MHD_YES;
    }
    request->answered = true;
    try {
      return Respond(server, connection, *request);
    } catch (const DatabaseError& error) {
      return SendError(connection, MHD_HTTP_SERVICE_UNAVAILABLE, error.what());
    }
  }

  static MHD_Result TooLarge(MHD_Connection* connection) {
    return SendJson(connection, MHD_HTTP_CONTENT_TOO_LARGE,
                    "{\"state\":\"refused\",\"reason\":" +
                        JsonText("the replay is larger than " +
                                 std::to_string(records::kMaxReplayBytes >> 20) + " MiB") +
                        "}");
  }

  static void Done(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Request*>(*context);
    *context = nullptr;
  }

  static MHD_Result Respond(Server& server, MHD_Connection* connection, const Request& request);
};

MHD_Result Answering::Respond(Server& server, MHD_Connection* connection, const Request& request) {
  Store& store = server.store;
  const Route& route = request.route;
  if (route.what == Route::What::Unknown) {
    return SendError(connection, MHD_HTTP_NOT_FOUND, "no such page");
  }
  if (route.wrongMethod) {
    return SendError(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "not by that method");
  }
  switch (route.what) {
    case Route::What::Health:
      store.Check();
      return SendJson(connection, MHD_HTTP_OK, "{\"state\":\"ok\"}");
    case Route::What::SendReplay: {
      if (request.tooLarge) {
        return Answering::TooLarge(connection);
      }
      std::string name;
      try {
        name = ReadName(MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "name"));
      } catch (const Refusal& refusal) {
        return SendError(connection, MHD_HTTP_BAD_REQUEST, refusal.what());
      }
      std::optional<std::int64_t> id;
      const bool room = server.senders->Send(store, AddressOf(connection), [&] {
        return id = store.Receive(name, request.body, std::time(nullptr), server.mostWaiting);
      });
      if (!room) {
        return SendError(connection, MHD_HTTP_TOO_MANY_REQUESTS,
                         "this address has replays waiting to be played again: send more once "
                         "their receipts are settled",
                         kQueueRetrySeconds);
      }
      if (!id) {
        return SendError(connection, MHD_HTTP_SERVICE_UNAVAILABLE,
                         "the board has too many replays waiting to be played again: send it "
                         "later",
                         kQueueRetrySeconds);
      }
      server.verifier.Wake();
      return SendJson(connection, MHD_HTTP_ACCEPTED,
                      "{\"receipt\":\"/receipts/" + std::to_string(*id) + "\"}");
    }
    case Route::What::Receipt: {
      const std::optional<Receipt> receipt = store.ReceiptOf(route.id);
      if (!receipt) {
        return SendError(connection, MHD_HTTP_NOT_FOUND, "no such receipt");
      }
      return SendJson(connection, MHD_HTTP_OK,
                      "{\"state\":" + JsonText(receipt->state) +
                          ",\"reason\":" + JsonText(receipt->reason) + "}");
    }
    case Route::What::Tables:
      return Send(connection, MHD_HTTP_OK, TablesJson(store.Tables(), server.page != nullptr),
                  "application/json");
    case Route::What::Page:
      return Send(connection, MHD_HTTP_OK, TablesPage(store.Tables(), server.page != nullptr),
                  "text/html; charset=utf-8");
    case Route::What::PlayFolder:
      if (server.page == nullptr) {
        return SendError(connection, MHD_HTTP_NOT_FOUND, "no such page");
      }
      return SendToPageFolder(connection);
    case Route::What::PlayFile: {
      const std::optional<PageFolder::File> file =
          server.page == nullptr ? std::nullopt : server.page->Open(route.file);
      if (!file) {
        return SendError(connection, MHD_HTTP_NOT_FOUND, "no such page");
      }
      return SendPageFile(connection, *file);
    }
    case Route::What::ReplayFile: {
      const std::optional<std::string> file = store.ReplayFile(route.id);
      if (!file) {
        return SendError(connection, MHD_HTTP_NOT_FOUND, "no such replay");
      }
      // The replay alone, without the maps of a player's set sent with it.
      std::string replay;
      try {
        replay = std::string(ReadSent(*file).replay);
      } catch (const Refusal&) {
        replay = *file;
      }
      return Send(connection, MHD_HTTP_OK, replay, "application/octet-stream", 0,
                  "korrandel-board-" + std::to_string(route.id) + ".replay");
    }
    case Route::What::Unknown:
      break;
  }
  return SendError(connection, MHD_HTTP_NOT_FOUND, "no such page");
}

Server::Server(Store& to, Verifier& pool, const ServerOptions& options)
    : store(to),
      verifier(pool),
      limiter(std::make_unique<Limiter>(options.requestsPerMinute)),
      senders(std::make_unique<Senders>(options.waitingPerAddress)),
      mostWaiting(options.mostWaiting) {
  if (options.page) {
    page = std::make_unique<PageFolder>(*options.page);
  }
  sockaddr_storage address{};
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG;
  if (options.address.find(':') != std::string::npos) {
    auto& six = reinterpret_cast<sockaddr_in6&>(address);
    six.sin6_family = AF_INET6;
    six.sin6_port = htons(options.port);
    if (inet_pton(AF_INET6, options.address.c_str(), &six.sin6_addr) != 1) {
      throw GameError("cannot listen on " + options.address + ": not an address");
    }
    flags |= MHD_USE_IPv6;
  } else {
    auto& four = reinterpret_cast<sockaddr_in&>(address);
    four.sin_family = AF_INET;
    four.sin_port = htons(options.port);
    if (inet_pton(AF_INET, options.address.c_str(), &four.sin_addr) != 1) {
      throw GameError("cannot listen on " + options.address + ": not an address");
    }
  }
  daemon = MHD_start_daemon(
      flags, options.port, nullptr, nullptr, &Answering::Answer, this, MHD_OPTION_SOCK_ADDR,
      reinterpret_cast<sockaddr*>(&address), MHD_OPTION_NOTIFY_COMPLETED, &Answering::Done, nullptr,
      MHD_OPTION_CONNECTION_LIMIT, kConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
      kConnectionsPerAddress, MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, MHD_OPTION_THREAD_POOL_SIZE,
      kServingThreads, MHD_OPTION_END);
  if (daemon == nullptr) {
    throw GameError("cannot listen on " + options.address + " port " +
                    std::to_string(options.port));
  }
}

Server::~Server() {
  MHD_stop_daemon(daemon);
}

std::uint16_t Server::Port() const {
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
  return info != nullptr ? info->port : 0;
}

}  // namespace korrandel::board
