#include "online/BoardClient.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "online/BoardWire.h"

namespace fl {

using nlohmann::json;

namespace {

struct Job {
  bool post = false;
  std::string id;     // the queue entry a post sends
  std::string board;  // the board's path
  std::string body;
};

json LoadQueue() {
  json queue = json::parse(Prefs::GetString(BoardClient::QUEUE_KEY, "[]"), nullptr, false);
  if (!queue.is_array()) {
    Log::Warning("Board: the queue of unsent times could not be read; it starts empty");
    return json::array();
  }
  return queue;
}

// A refusal that the same time will meet again: it leaves the queue. The rate limit, a timeout and the
// board's own trouble (5xx) do not.
bool RefusedForGood(int status) {
  return status >= 400 && status < 500 && status != 408 && status != 429;
}

}  // namespace

// What the game and the sender share. The sender holds it too, so a game that quits while a request is
// on its way does not wait for it: the sender finishes (within its timeouts) on its own.
struct BoardClient::Shared {
  std::string url;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::vector<BoardReply> replies;
  std::vector<std::string> repliedIds;  // the queue entry of each post reply, in step with `replies`
  bool busy = false;
  bool stop = false;
  std::thread thread;

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stop || !jobs.empty(); });
        if (stop) return;
        job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
      }
      BoardReply reply;
      reply.board = job.board;
      {
        httplib::Client http(url);
        http.set_connection_timeout(3, 0);
        http.set_tcp_nodelay(true);
        // A busy board replays many tapes at once.
        http.set_read_timeout(30, 0);
        http.set_write_timeout(10, 0);
        const httplib::Result result = job.post
                                           ? http.Post(job.board + "/times", job.body, "application/json")
                                           : http.Get(job.board + "/board?player=" + job.body);
        if (result) {
          reply.status = result->status;
          reply.body = result->body;
        }
      }
      if (job.post) {
        reply.kind = reply.status >= 200 && reply.status < 300 ? BoardReply::Kind::Sent
                     : RefusedForGood(reply.status)            ? BoardReply::Kind::Refused
                                                               : BoardReply::Kind::Kept;
      } else {
        reply.kind = reply.status == 200 ? BoardReply::Kind::Board : BoardReply::Kind::BoardFailed;
      }
      std::lock_guard lock(mutex);
      replies.push_back(std::move(reply));
      repliedIds.push_back(job.post ? job.id : std::string());
      busy = false;
    }
  }
};

BoardClient::BoardClient(std::string url) : shared_(std::make_shared<Shared>()) {
  shared_->url = std::move(url);
  std::shared_ptr<Shared> shared = shared_;
  shared_->thread = std::thread([shared] { shared->Run(); });
}

BoardClient::~BoardClient() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->wake.notify_all();
  // A request under way keeps its own share; whatever it learns is not needed, the time stays queued.
  if (shared_->busy)
    shared_->thread.detach();
  else
    shared_->thread.join();
}

std::string BoardClient::PlayerId() {
  std::string id = Prefs::GetString(PLAYER_KEY);
  if (!BoardWire::IsPlayerId(id)) {
    id = BoardWire::NewPlayerId();
    Prefs::SetString(PLAYER_KEY, id);
  }
  return id;
}

std::string BoardClient::PlayerName() {
  const std::string name = Prefs::GetString(NAME_KEY, DEFAULT_NAME);
  return BoardWire::NameProblem(name).empty() ? name : std::string(DEFAULT_NAME);
}

void BoardClient::Submit(const BoardSubmission& submission) {
  const json body{
      {"player", PlayerId()},  {"name", PlayerName()},    {"version", BoardWire::SIMULATION_VERSION},
      {"run", submission.run}, {"time", submission.time}, {"tape", submission.tape}};
  json entry{{"id", BoardWire::NewPlayerId()}, {"board", submission.board}, {"body", body.dump()}};
  // Kept before it is sent: a game killed now sends it at its next start.
  json queue = LoadQueue();
  queue.push_back(entry);
  Prefs::SetString(QUEUE_KEY, queue.dump());
  std::lock_guard lock(shared_->mutex);
  shared_->jobs.push_back(Job{true, entry["id"], submission.board, entry["body"]});
  shared_->wake.notify_one();
}

void BoardClient::ResendQueued() {
  const json queue = LoadQueue();
  if (queue.empty()) return;
  Log::MessageF("Board: sending {} time(s) kept from an earlier game", queue.size());
  std::lock_guard lock(shared_->mutex);
  for (const json& entry : queue) {
    if (!entry.is_object() || !entry.value("id", json()).is_string() ||
        !entry.value("board", json()).is_string() || !entry.value("body", json()).is_string())
      continue;
    shared_->jobs.push_back(Job{true, entry["id"], entry["board"], entry["body"]});
  }
  shared_->wake.notify_one();
}

void BoardClient::RequestBoard(const std::string& board) {
  const std::string player = PlayerId();
  std::lock_guard lock(shared_->mutex);
  shared_->jobs.push_back(Job{false, {}, board, player});
  shared_->wake.notify_one();
}

std::vector<BoardReply> BoardClient::Poll() {
  std::vector<BoardReply> replies;
  std::vector<std::string> ids;
  {
    std::lock_guard lock(shared_->mutex);
    replies.swap(shared_->replies);
    ids.swap(shared_->repliedIds);
  }
  if (replies.empty()) return replies;
  json queue = LoadQueue();
  bool changed = false;
  for (size_t i = 0; i < replies.size(); ++i) {
    const BoardReply& r = replies[i];
    if (r.kind == BoardReply::Kind::Kept) {
      Log::WarningF("Board: {} could not take the time now (status {}); it is kept for the next start",
                    r.board, r.status);
      continue;
    }
    if (r.kind == BoardReply::Kind::Sent) Log::MessageF("Board: time sent to {}: {}", r.board, r.body);
    if (r.kind == BoardReply::Kind::Refused)
      Log::WarningF("Board: {} refused the time (status {}): {}", r.board, r.status, r.body);
    if (r.kind != BoardReply::Kind::Sent && r.kind != BoardReply::Kind::Refused) continue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
      if (it->is_object() && it->value("id", std::string()) == ids[i]) {
        queue.erase(it);
        changed = true;
        break;
      }
    }
  }
  if (changed) Prefs::SetString(QUEUE_KEY, queue.dump());
  return replies;
}

bool BoardClient::idle() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->jobs.empty() && !shared_->busy && shared_->replies.empty();
}

int BoardClient::queued() const {
  return static_cast<int>(LoadQueue().size());
}

}  // namespace fl
