// A QGuiApplication for command-line tools that draw pictures: made only
// when the process has none, on the offscreen platform unless the user
// chose another one in QT_QPA_PLATFORM, so that no display is needed.
#pragma once

#include <QGuiApplication>

#include <memory>

namespace velmora::pictures {

class OffscreenGuiApplication {
 public:
  OffscreenGuiApplication();
  ~OffscreenGuiApplication();
  OffscreenGuiApplication(const OffscreenGuiApplication&) = delete;
  OffscreenGuiApplication& operator=(const OffscreenGuiApplication&) = delete;

 private:
  int argc_ = 1;
  char name_[12] = "velmora-cli";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> application_;
};

}  // namespace velmora::pictures
