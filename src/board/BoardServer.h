#pragma once
// The HTTP side of the board service (cpp-httplib): routes the board paths to BoardService, refuses
// bodies over 1 MiB before reading them, and answers on its own threads. Listen then Serve, or Start for a
// server on a thread of its own (tests, the load test).

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace fl {

class BoardService;

class BoardServer {
 public:
  // `threads` requests are answered at once (each keeps its connection while the client keeps it alive).
  BoardServer(BoardService& service, int threads);
  ~BoardServer();
  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

  // Binds ADDR and PORT (0: a free port); false when it cannot.
  bool Listen(const std::string& address, int port);
  int port() const { return port_; }
  // Answers until Stop.
  void Serve();
  // Serves on a thread of its own.
  void Start();
  void Stop();

 private:
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace fl
