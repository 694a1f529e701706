// What the DamExchange game flow needs around it: a connection to write
// to, and the DamExchange window (its message log, caption, request panel
// and chat). The desktop program and velmora-cli give their own; tests
// give recording fakes.
#pragma once

#include <string_view>

#include "damexchange/messages.h"

namespace velmora::dxp {

// The open connection to the peer. Sends whole messages, terminator
// included; Close ends the connection (the link is told by Closed()).
class Transport {
 public:
  virtual ~Transport() = default;
  virtual void Send(std::string_view bytes) = 0;
  virtual void Close() = 0;
};

// The DamExchange window. Every method has a harmless default.
class LinkDisplay {
 public:
  virtual ~LinkDisplay() = default;
  // One entry of the message log ("<" + message, " chat>" + text, ...).
  virtual void AddLogEntry(std::string_view entry) { (void)entry; }
  // The DamExchange window's own caption.
  virtual void SetCaption(std::string_view caption) { (void)caption; }
  virtual void ShowRequestPanel(bool shown) { (void)shown; }
  virtual void EnableChat(bool enabled) { (void)enabled; }
  // A request the peer sent to the connecting side, for the request panel.
  virtual void ShowPeerRequest(const GameRequest& request) { (void)request; }
};

}  // namespace velmora::dxp
