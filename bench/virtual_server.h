// VirtualServer: an Xvfb of the measurement's own, on the display number the
// server picks and reports once it takes connections, so that runs side by
// side never collide. The server ends with the object.
#pragma once

#include <sys/types.h>

#include <string>

namespace korrandel::bench {

class VirtualServer {
 public:
  explicit VirtualServer(const char* xvfb);
  ~VirtualServer();
  VirtualServer(const VirtualServer&) = delete;
  VirtualServer& operator=(const VirtualServer&) = delete;

  // ":n", or empty when the server did not start.
  const std::string& Name() const { return display; }
  pid_t Pid() const { return pid; }

 private:
  pid_t pid = -1;
  std::string display;
};

}  // namespace korrandel::bench
