// Hands every change of the game session to the window's views, one
// redraw at a time: a change raised while the views redraw (a redraw may
// let the window process its events) is drawn once more afterwards,
// never inside the redraw that is under way.
#pragma once

#include <functional>

#include "control/session_ports.h"

namespace velmora {
class GameSession;
}

namespace velmora::ui {

class SessionFollower final : public SessionObserver {
 public:
  using Redraw = std::function<void(SessionChange)>;
  SessionFollower(GameSession& session, Redraw redraw);
  ~SessionFollower() override;
  SessionFollower(const SessionFollower&) = delete;
  SessionFollower& operator=(const SessionFollower&) = delete;

  void OnSessionChanged(SessionChange change) override;

 private:
  GameSession& session_;
  Redraw redraw_;
  bool drawing_ = false;
  bool pending_ = false;
  SessionChange pending_change_ = SessionChange::ClockTick;
};

}  // namespace velmora::ui
