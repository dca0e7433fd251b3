/*
 * Sets up what the board tests share: a clock moved to one fixed day, a throwaway PostgreSQL
 * database, and a running board with HTTP helpers. A failure during setup is recorded as a test
 * failure rather than thrown, and leaves the object with ok() false, so a test checks that before
 * using it.
 */
#include "BoardFixture.h"

#include <unistd.h>

#include <random>

#include <pqxx/pqxx>

namespace fl::test {

namespace {

class PinnedDay : public ::testing::Environment {
 public:
  void SetUp() override { PinTheDay(); }
  void TearDown() override { UnpinTheDay(); }
};

// Registered during static initialisation, so it is in place before the tests run; GoogleTest owns
// and deletes the object.
[[maybe_unused]] const ::testing::Environment* const pinnedDay =
    ::testing::AddGlobalTestEnvironment(new PinnedDay);

}  // namespace

void PinTheDay() {
  // Taking the present offset back out keeps repeated calls from adding up.
  const std::int64_t device = Clock::UnixMilliseconds() - Clock::offsetMilliseconds();
  const std::int64_t noon = (PINNED_DAY * 86400 + 43200) * 1000;
  Clock::SetOffsetMilliseconds(noon - device);
}

void UnpinTheDay() {
  Clock::SetOffsetMilliseconds(0);
}

TestDatabase::TestDatabase(const std::string& adminUrl) : admin_(adminUrl) {
  // Lower case letters and digits only: the name goes into CREATE DATABASE, which takes no parameter.
  std::string name = "fl_board_" + std::to_string(::getpid()) + "_";
  const std::string suffix = std::to_string(std::random_device{}());
  name_ = name + suffix;
  try {
    pqxx::connection c(admin_);
    pqxx::nontransaction n(c);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the nontransaction.
    n.exec("CREATE DATABASE " + name_);
    // Set only once the database exists: ok() and the destructor both go by it.
    url_ = WithDatabase(admin_, name_);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "could not make a test database in " << admin_ << ": " << e.what();
  }
}

TestDatabase::~TestDatabase() {
  if (url_.empty()) return;
  try {
    pqxx::connection c(admin_);
    pqxx::nontransaction n(c);
    // FORCE ends sessions still connected, which would otherwise make the drop fail.
    n.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception& e) {
    ADD_FAILURE() << "could not drop the test database " << name_ << ": " << e.what();
  }
}

TestBoard::TestBoard(const TestFolder& folder, const BoardOptions& options) {
  std::string url;
  if (options.store == "postgresql") {
    database_ = std::make_unique<TestDatabase>(PostgresUrl());
    if (!database_->ok()) return;
    url = database_->url();
  }
  std::string error;
  store_ = BoardStore::Open(url, folder.path() / "board", &error);
  if (!store_) {
    ADD_FAILURE() << "the board store did not open: " << error;
    return;
  }
  replays_ = std::make_unique<ReplayPool>(options.workers, std::chrono::seconds(120));
  service_ = std::make_unique<BoardService>(*store_, *replays_, options.service);
  auto server = std::make_unique<BoardServer>(*service_, 8);
  // Port 0 lets the system pick a free one, which port() then reports.
  if (!server->Listen("127.0.0.1", 0)) {
    ADD_FAILURE() << "the board could not listen on the loopback";
    return;
  }
  server->Start();
  // Handed over last, so a non-null server_ means listening and started.
  server_ = std::move(server);
}

TestBoard::~TestBoard() {
  // Requests stop first, then the parts go in reverse order of construction, the database after
  // the store that uses it.
  if (server_) server_->Stop();
  server_.reset();
  service_.reset();
  replays_.reset();
  store_.reset();
  database_.reset();
}

httplib::Result TestBoard::Post(const std::string& path, const std::string& body) {
  httplib::Client http(url());
  http.set_read_timeout(120, 0);
  return http.Post(path, body, "application/json");
}

httplib::Result TestBoard::Get(const std::string& path) {
  httplib::Client http(url());
  http.set_read_timeout(30, 0);
  return http.Get(path);
}

}  // namespace fl::test
