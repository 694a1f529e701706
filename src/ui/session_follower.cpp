#include "ui/session_follower.h"

#include "control/game_session.h"

namespace velmora::ui {

SessionFollower::SessionFollower(GameSession& session, Redraw redraw) : session_(session), redraw_(std::move(redraw)) {
  session_.AddObserver(*this);
}

SessionFollower::~SessionFollower() { session_.RemoveObserver(*this); }

void SessionFollower::OnSessionChanged(SessionChange change) {
  if (drawing_) {
    // A clock tick says less than any other change: keep the other.
    if (!pending_ || pending_change_ == SessionChange::ClockTick) pending_change_ = change;
    pending_ = true;
    return;
  }
  drawing_ = true;
  redraw_(change);
  while (pending_) {
    pending_ = false;
    redraw_(pending_change_);
  }
  drawing_ = false;
}

}  // namespace velmora::ui
