#include "board/BoardServer.h"

#include <httplib.h>

#include "board/BoardService.h"
#include "engine/core/Log.h"
#include "online/BoardWire.h"

namespace fl {

BoardServer::BoardServer(BoardService& service, int threads) : http_(std::make_unique<httplib::Server>()) {
  const size_t count = static_cast<size_t>(std::max(1, threads));
  http_->new_task_queue = [count] { return new httplib::ThreadPool(count); };
  http_->set_payload_max_length(BoardWire::MAX_BODY_BYTES);
  // A board read is one small answer: without this the answer waits for the client's delayed ACK.
  http_->set_tcp_nodelay(true);
  // A game or a load balancer keeps its connection: reconnecting every few requests overflows the short
  // accept queue of the library, and a dropped connection attempt is retried only a second later.
  http_->set_keep_alive_max_count(1000);
  http_->set_keep_alive_timeout(30);
  http_->set_read_timeout(10, 0);
  http_->set_write_timeout(10, 0);
  const auto send = [](httplib::Response& res, const BoardAnswer& answer) {
    res.status = answer.status;
    res.set_content(answer.body, "application/json");
  };
  http_->Post(R"(/v1/(daily|challenge|endless)/([^/]+)/times)",
              [&service, send](const httplib::Request& req, httplib::Response& res) {
                send(res, service.Submit(req.matches[1], req.matches[2], req.body));
              });
  http_->Get(R"(/v1/(daily|challenge|endless)/([^/]+)/board)",
             [&service, send](const httplib::Request& req, httplib::Response& res) {
               send(res, service.Read(req.matches[1], req.matches[2], req.get_param_value("player")));
             });
  // Every other answer the library makes itself (a body too large, an unknown path) says so in JSON too.
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;  // a refusal of the service's own, which says why already
    const char* why = res.status == 413   ? "the request is larger than 1 MiB"
                      : res.status == 404 ? "there is no such board path"
                                          : "the request was refused";
    res.set_content(std::string("{\"error\":\"") + why + "\"}", "application/json");
  });
  http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("{\"error\":\"the service failed on this request\"}", "application/json");
  });
}

BoardServer::~BoardServer() {
  Stop();
}

bool BoardServer::Listen(const std::string& address, int port) {
  if (port == 0) {
    port_ = http_->bind_to_any_port(address);
    return port_ > 0;
  }
  if (!http_->bind_to_port(address, port)) return false;
  port_ = port;
  return true;
}

void BoardServer::Serve() {
  http_->listen_after_bind();
}

void BoardServer::Start() {
  thread_ = std::thread([this] { Serve(); });
  // The socket already takes connections; Stop must not come before the answering loop has begun.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!http_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

void BoardServer::Stop() {
  if (http_->is_running() || thread_.joinable()) http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace fl
