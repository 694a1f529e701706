#include "ui/move_sound.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace velmora::ui {

MoveSound::MoveSound(QObject* parent) : QObject(parent) {}

bool MoveSound::Load(const QString& file) {
  delete effect_;
  effect_ = nullptr;
  if (!QFileInfo(file).isFile()) return false;
  // Without an audio output (a server, a test run) the effect could not
  // play anyway; not creating it keeps the audio back end asleep.
  if (QMediaDevices::audioOutputs().isEmpty()) return false;
  effect_ = new QSoundEffect(this);
  effect_->setSource(QUrl::fromLocalFile(file));
  return true;
}

bool MoveSound::Play() {
  if (effect_ == nullptr || effect_->status() == QSoundEffect::Error) return false;
  effect_->stop();
  effect_->play();
  return true;
}

bool MoveSound::PlayTimes(int times, int gap_ms) {
  if (times <= 0) return true;
  if (!Play()) return false;
  for (int i = 1; i < times; ++i) QTimer::singleShot(i * gap_ms, this, [this] { Play(); });
  return true;
}

}  // namespace velmora::ui
