// fallline-board: the race board service. Verified times of the daily race, the challenge runs and the
// endless runs, over HTTP. Every time is checked by replaying the player's tape with the game's own
// headless race; the store is a SQLite file in the data folder, or PostgreSQL for several processes
// behind one load balancer.
//
//   fallline-board                                        # 127.0.0.1:8642, board.sqlite in ./board-data
//   fallline-board --listen 0.0.0.0:8642 --data-dir /srv/fallline
//   fallline-board --db postgresql://board@db.example/fallline

#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <thread>

#include <CLI/CLI.hpp>

#include "board/BoardServer.h"
#include "board/BoardService.h"
#include "board/BoardStore.h"
#include "board/ReplayPool.h"
#include "engine/core/Log.h"
#include "online/BoardWire.h"

namespace {

fl::BoardServer* running = nullptr;

void StopOnSignal(int) {
  // httplib's stop only closes the listening socket and sets a flag: safe enough for a signal handler.
  if (running != nullptr) running->Stop();
}

bool SplitAddress(const std::string& text, std::string* host, int* port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  *host = text.substr(0, colon);
  const std::string digits = text.substr(colon + 1);
  const auto [at, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *port);
  return !digits.empty() && ec == std::errc() && at == digits.data() + digits.size() && *port >= 0 &&
         *port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Fall Line's race board: verified daily, challenge and endless times over HTTP"};
  std::string listen = "127.0.0.1:" + std::to_string(fl::BoardWire::DEFAULT_PORT);
  std::string dataDir = "board-data";
  std::string db;
  int replayWorkers = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  int threads = 64;
  fl::BoardServiceOptions options;
  app.add_option("--listen", listen, "ADDR:PORT to answer on (PORT 0: a free port, printed)")
      ->capture_default_str();
  app.add_option("--data-dir", dataDir, "Folder of the SQLite board (board.sqlite) and the log")
      ->capture_default_str();
  app.add_option("--db", db,
                 "postgresql://... to keep the boards in PostgreSQL (shared by several processes); "
                 "sqlite:FILE for a SQLite file elsewhere; default: board.sqlite in the data folder");
  app.add_option("--replay-workers", replayWorkers, "Tapes replayed at once")
      ->check(CLI::Range(1, 64))
      ->capture_default_str();
  app.add_option("--threads", threads, "Requests answered at once")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  app.add_option("--replay-limit", options.replayLimitSeconds, "Game seconds a tape may take")
      ->check(CLI::Range(1.0f, 3600.0f))
      ->capture_default_str();
  app.add_option("--rate", options.submissionsPerMinute, "Submissions a minute from one player")
      ->check(CLI::Range(0.01, 100000.0))
      ->capture_default_str();
  app.add_option("--burst", options.submissionBurst, "Submissions one player may make at once")
      ->check(CLI::Range(1.0, 100000.0))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::string host;
  int port = 0;
  if (!SplitAddress(listen, &host, &port)) {
    fl::Log::ErrorF("--listen takes ADDR:PORT, not \"{}\"", listen);
    return 2;
  }
  std::string error;
  std::unique_ptr<fl::BoardStore> store = fl::BoardStore::Open(db, dataDir, &error);
  if (!store) {
    fl::Log::ErrorF("The board store could not be opened: {}", error);
    return 2;
  }
  // The workers are forked before any thread of the server exists.
  fl::ReplayPool replays(replayWorkers, std::chrono::seconds(60));
  if (replays.workers() == 0) return 2;
  fl::BoardService service(*store, replays, options);
  fl::BoardServer server(service, threads);
  if (!server.Listen(host, port)) {
    fl::Log::ErrorF("Could not listen on {}", listen);
    return 2;
  }
  // For scripts and tests that asked for a free port.
  std::printf("LISTENING %s:%d\n", host.c_str(), server.port());
  std::fflush(stdout);
  fl::Log::MessageF("Board service on {}:{}, {} store, {} replay workers", host, server.port(), store->kind(),
                    replays.workers());
  running = &server;
  ::signal(SIGINT, StopOnSignal);
  ::signal(SIGTERM, StopOnSignal);
  server.Serve();
  running = nullptr;
  fl::Log::MessageF("Board service stopped after {} verified times", service.verified());
  return 0;
}
