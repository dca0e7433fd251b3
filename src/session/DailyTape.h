#pragma once
// Records the daily race as a tape for the race board, from the frame the screen flow opens the race: the
// board replays it from its first frame, as a session replays --replay. The hooks live in the board link;
// the tape (its format is the session's) lives in the lambdas this sets.

namespace fl {

class BoardLink;

class DailyTape {
 public:
  static void Attach(BoardLink& link);
};

}  // namespace fl
