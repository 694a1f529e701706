/*
 * Settles the Qt platform variable before the application object is constructed, because Qt reads
 * it during construction; an empty variable counts as unset.
 */
#include "pictures/gui_application.h"

#include <cstdlib>

namespace velmora::pictures {

OffscreenGuiApplication::OffscreenGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || *platform == '\0') ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGuiApplication::~OffscreenGuiApplication() = default;

}  // namespace velmora::pictures
