#include "board/ReplayPool.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

#include <fmt/format.h>

#include "audio/GameClips.h"
#include "engine/core/Log.h"
#include "race/GM.h"
#include "session/InputTape.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

namespace fl {

namespace {

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

using Clock = std::chrono::steady_clock;

// Waits until the pipe has something to read (or has ended), until `deadline`.
bool WaitReadable(int fd, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60'000)));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

// Reads up to `size` bytes, waiting no later than `deadline` (none: as long as it takes); 0 at the end of
// the pipe, on an error or at the deadline.
size_t ReadSome(int fd, char* at, size_t size, std::optional<Clock::time_point> deadline) {
  for (;;) {
    if (deadline && !WaitReadable(fd, *deadline)) return 0;
    const ssize_t n = ::read(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 ? static_cast<size_t>(n) : 0;
  }
}

// Reads a message written by Frame: "<length>\n<bytes>".
std::optional<std::string> ReadFrame(int fd, std::optional<Clock::time_point> deadline) {
  std::string length;
  char c = 0;
  while (ReadSome(fd, &c, 1, deadline) == 1) {
    if (c == '\n') break;
    if (c < '0' || c > '9' || length.size() > 12) return std::nullopt;
    length += c;
  }
  if (c != '\n' || length.empty()) return std::nullopt;
  const size_t size = std::stoull(length);
  std::string data(size, '\0');
  size_t done = 0;
  while (done < size) {
    const size_t n = ReadSome(fd, data.data() + done, size - done, deadline);
    if (n == 0) return std::nullopt;
    done += n;
  }
  return data;
}

std::string Frame(const std::string& payload) {
  return fmt::format("{}\n", payload.size()) + payload;
}

std::string EncodeRequest(const ReplayRequest& r) {
  return fmt::format("{} {} {:.9g}\n", r.mountain, r.run, r.maxSeconds) + r.tape;
}

std::optional<ReplayRequest> DecodeRequest(const std::string& text) {
  const size_t eol = text.find('\n');
  if (eol == std::string::npos) return std::nullopt;
  std::istringstream head(text.substr(0, eol));
  ReplayRequest r;
  if (!(head >> r.mountain >> r.run >> r.maxSeconds)) return std::nullopt;
  r.tape = text.substr(eol + 1);
  return r;
}

std::string EncodeOutcome(const ReplayOutcome& o) {
  if (!o.problem.empty()) return "problem " + o.problem;
  return fmt::format("ok {} {} {} {:.9g} {} {:.9g}", o.finished ? 1 : 0, o.missed ? 1 : 0, o.crashed ? 1 : 0,
                     o.time, o.distance, o.cpuSeconds);
}

ReplayOutcome DecodeOutcome(const std::string& text) {
  ReplayOutcome o;
  if (text.rfind("problem ", 0) == 0) {
    o.problem = text.substr(8);
    return o;
  }
  std::istringstream in(text);
  std::string word;
  int finished = 0, missed = 0, crashed = 0;
  if (!(in >> word >> finished >> missed >> crashed >> o.time >> o.distance >> o.cpuSeconds) ||
      word != "ok") {
    o.problem = "the replay gave no result";
    return o;
  }
  o.finished = finished != 0;
  o.missed = missed != 0;
  o.crashed = crashed != 0;
  return o;
}

double CpuSeconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

ReplayOutcome ReplayPool::PlayHere(const ReplayRequest& request) {
  ReplayOutcome outcome;
  std::optional<InputTape> tape;
  {
    LogCapture capture;
    tape = InputTape::Parse(request.tape);
    if (!tape) {
      outcome.problem = "the tape could not be read";
      for (const LogLine& line : capture.lines())
        if (line.level == LogLevel::Error) outcome.problem += ": " + line.text;
      return outcome;
    }
  }
  // An endless course is laid from the seed the run was skied on: a tape without it would be replayed on
  // another course, into a distance that means nothing.
  if (request.mountain == "endless" && !tape->endlessSeed) {
    outcome.problem = "the tape does not hold the seed of its endless course";
    return outcome;
  }
  if (!tape->entries.empty() && static_cast<double>(tape->entries.back().frame) * tape->frameTime >
                                    static_cast<double>(request.maxSeconds)) {
    outcome.problem = fmt::format("the tape is longer than the replay limit of {:g} s", request.maxSeconds);
    return outcome;
  }
  RaceSessionOptions options;
  options.run = std::to_string(request.run);
  options.mountain = request.mountain;
  options.headless = true;
  // The blank stand-in sprites are laid and collide as the drawn ones do: nothing a replay needs is drawn.
  options.pictures = false;
  options.maxSeconds = request.maxSeconds;
  // The daily race and the challenge runs are raced with no story before them, so none plays here.
  options.story = false;
  options.replayTape = std::move(tape);
  RaceSession session(options, nullptr);
  if (!session.ok()) {
    outcome.problem = fmt::format("there is no {} run {} to replay", request.mountain, request.run);
    return outcome;
  }
  const RunResult result = session.RunHeadless();
  outcome.finished = result.finished;
  outcome.missed = result.missed;
  outcome.crashed = result.crashed;
  outcome.time = result.time;
  if (const Player* player = Player::Instance())
    outcome.distance = GM::DistanceOf(player->transform().position().y);
  return outcome;
}

ReplayPool::ReplayPool(int workers, std::chrono::milliseconds wallLimit) : wallLimit_(wallLimit) {
  // The game's sounds are made once here, before the fork, so no replay spends its time making them again.
  // No helper thread of theirs may be left at the fork.
  GameClips::Library().Settle();
  // A worker that died must not take the service with it when the service writes to it.
  ::signal(SIGPIPE, SIG_IGN);
  std::fflush(nullptr);
  for (int i = 0; i < std::max(1, workers); ++i) {
    int toWorker[2];
    int fromWorker[2];
    if (::pipe(toWorker) != 0) break;
    if (::pipe(fromWorker) != 0) {
      ::close(toWorker[0]);
      ::close(toWorker[1]);
      break;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The worker: it ends with the service, and holds no end of the other workers' pipes.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (const Worker& w : workers_) {
        ::close(w.toWorker);
        ::close(w.fromWorker);
      }
      ::close(toWorker[1]);
      ::close(fromWorker[0]);
      WorkerLoop(toWorker[0], fromWorker[1], wallLimit_);
      ::_exit(0);
    }
    ::close(toWorker[0]);
    ::close(fromWorker[1]);
    if (pid < 0) {
      ::close(toWorker[1]);
      ::close(fromWorker[0]);
      break;
    }
    workers_.push_back(Worker{pid, toWorker[1], fromWorker[0]});
  }
  if (workers_.empty()) Log::Error("Board: no replay worker could be started");
}

ReplayPool::~ReplayPool() {
  for (Worker& w : workers_) {
    ::close(w.toWorker);
    ::close(w.fromWorker);
    ::kill(w.pid, SIGKILL);
    ::waitpid(w.pid, nullptr, 0);
  }
}

void ReplayPool::WorkerLoop(int in, int out, std::chrono::milliseconds wallLimit) {
  for (;;) {
    const std::optional<std::string> message = ReadFrame(in, std::nullopt);
    if (!message) return;
    ReplayOutcome outcome;
    const std::optional<ReplayRequest> request = DecodeRequest(*message);
    if (!request) {
      outcome.problem = "the replay request could not be read";
      if (!WriteAll(out, Frame(EncodeOutcome(outcome)))) return;
      continue;
    }
    int result[2];
    if (::pipe(result) != 0) return;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(result[0]);
      ::close(in);
      ::close(out);
      // Replays are the board's background work: reads of the board go first.
      if (::nice(10) == -1) {
      }
      // The replay's own lines (the race's progress and achievements) are not the service's log.
      Log::SetConsole(false);
      const ReplayOutcome played = PlayHere(*request);
      WriteAll(result[1], Frame(EncodeOutcome(played)));
      ::_exit(0);
    }
    ::close(result[1]);
    std::optional<std::string> answer;
    if (child > 0) answer = ReadFrame(result[0], Clock::now() + wallLimit);
    ::close(result[0]);
    if (child < 0) {
      outcome.problem = "the replay could not be started";
    } else {
      if (!answer) ::kill(child, SIGKILL);
      int status = 0;
      rusage usage{};
      while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
      }
      if (answer) {
        outcome = DecodeOutcome(*answer);
      } else if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL) {
        outcome.problem = fmt::format("the replay of the tape crashed (signal {})", WTERMSIG(status));
      } else {
        outcome.problem = fmt::format("the replay took longer than {} ms", wallLimit.count());
      }
      outcome.cpuSeconds = CpuSeconds(usage);
    }
    if (!WriteAll(out, Frame(EncodeOutcome(outcome)))) return;
  }
}

ReplayOutcome ReplayPool::Replay(const ReplayRequest& request) {
  size_t index = 0;
  {
    std::unique_lock lock(mutex_);
    auto usable = [&] {
      for (size_t i = 0; i < workers_.size(); ++i)
        if (!workers_[i].busy && !workers_[i].dead) {
          index = i;
          return true;
        }
      return false;
    };
    auto anyAlive = [&] {
      for (const Worker& w : workers_)
        if (!w.dead) return true;
      return false;
    };
    freed_.wait(lock, [&] { return usable() || !anyAlive(); });
    if (!anyAlive()) {
      ReplayOutcome none;
      none.problem = "no replay worker is running";
      return none;
    }
    workers_[index].busy = true;
  }
  Worker& w = workers_[index];
  std::optional<std::string> answer;
  if (WriteAll(w.toWorker, Frame(EncodeRequest(request))))
    answer = ReadFrame(w.fromWorker, Clock::now() + wallLimit_ + std::chrono::seconds(10));
  ReplayOutcome outcome;
  if (answer) {
    outcome = DecodeOutcome(*answer);
  } else {
    outcome.problem = "the replay worker stopped answering";
    Log::ErrorF("Board: replay worker {} stopped answering and is left out from now on", w.pid);
  }
  std::lock_guard lock(mutex_);
  w.busy = false;
  if (!answer) w.dead = true;
  freed_.notify_all();
  return outcome;
}

}  // namespace fl
