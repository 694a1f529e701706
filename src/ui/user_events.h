// Telling the user's own actions from the focus changes Qt makes by itself.
#pragma once

#include <QEvent>
#include <QFocusEvent>

namespace velmora::ui {

// Focus the user gave a control by the mouse or the keyboard (a press on
// it counts too), not the focus a window hands its first control when it
// opens or is activated again.
inline bool FocusGivenByUser(const QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) return true;
  if (event->type() != QEvent::FocusIn) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

}  // namespace velmora::ui
