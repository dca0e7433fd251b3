#pragma once
// The statements both stores prepare. Placeholders are written $1, $2, ... which SQLite and PostgreSQL
// both read. The order key is the score for a board where lower is better and its negation otherwise, so
// one index and one set of statements serve every board.

namespace fl::BoardStatements {

inline constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS board_times ("
    " board TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " order_key BIGINT NOT NULL,"
    " score BIGINT NOT NULL,"
    " submitted BIGINT NOT NULL,"
    " PRIMARY KEY (board, player))";
inline constexpr const char* CREATE_INDEX =
    "CREATE INDEX IF NOT EXISTS board_times_order ON board_times (board, order_key, submitted)";

// Keeps the better of the stored and the new score; the name follows the best score.
inline constexpr const char* UPSERT =
    "INSERT INTO board_times (board, player, name, order_key, score, submitted) VALUES ($1, $2, $3, $4, $5, "
    "$6) "
    "ON CONFLICT (board, player) DO UPDATE SET name = excluded.name, order_key = excluded.order_key, "
    "score = excluded.score, submitted = excluded.submitted WHERE excluded.order_key < board_times.order_key";
inline constexpr const char* OWN =
    "SELECT name, order_key, score FROM board_times WHERE board = $1 AND player = $2";
inline constexpr const char* BETTER = "SELECT COUNT(*) FROM board_times WHERE board = $1 AND order_key < $2";
inline constexpr const char* TOP =
    "SELECT player, name, order_key, score FROM board_times WHERE board = $1 "
    "ORDER BY order_key, submitted, player LIMIT $2";
inline constexpr const char* PLAYERS = "SELECT COUNT(*) FROM board_times WHERE board = $1";
inline constexpr const char* ALL_ROWS = "SELECT COUNT(*) FROM board_times";

// Each board's version, raised in the transaction of every score kept: a reader that holds a board's rows
// of one version knows them current while the version stays, in this process or any other.
inline constexpr const char* CREATE_VERSIONS =
    "CREATE TABLE IF NOT EXISTS board_versions (board TEXT PRIMARY KEY, version BIGINT NOT NULL)";
inline constexpr const char* BUMP_VERSION =
    "INSERT INTO board_versions (board, version) VALUES ($1, 1) "
    "ON CONFLICT (board) DO UPDATE SET version = board_versions.version + 1";
inline constexpr const char* VERSION = "SELECT version FROM board_versions WHERE board = $1";
// The board's version and the player's row with the count of better ones, in one statement (so in one
// snapshot, and one round trip to PostgreSQL): the whole of a read that holds the board's rows already.
// The row's columns are NULL when the player has none.
inline constexpr const char* OWN_AND_VERSION =
    "SELECT (SELECT version FROM board_versions WHERE board = $1), t.name, t.score, "
    "(SELECT COUNT(*) FROM board_times b WHERE b.board = $1 AND b.order_key < t.order_key) "
    "FROM (SELECT 1) AS one LEFT JOIN board_times t ON t.board = $1 AND t.player = $2";

}  // namespace fl::BoardStatements
