// The move sound: "velm1.wav" from the program folder, played from its
// start on every call. A missing file or a machine without an audio
// output makes playing fail quietly; the caller then switches Sound off.
#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

namespace velmora::ui {

class MoveSound : public QObject {
  Q_OBJECT

 public:
  explicit MoveSound(QObject* parent = nullptr);

  // Loads the file; false when it is missing or nothing can play it.
  bool Load(const QString& file);
  bool loaded() const { return effect_ != nullptr; }
  // Rewinds and plays. False when the sound cannot be played.
  bool Play();
  // Plays `times` times, `gap_ms` apart (set-up input confirms pieces so).
  // False when the sound cannot be played.
  bool PlayTimes(int times, int gap_ms);

 private:
  QSoundEffect* effect_ = nullptr;
};

}  // namespace velmora::ui
