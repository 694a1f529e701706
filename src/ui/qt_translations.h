// Qt's own windows (the file, font and colour choosers) in the program's
// language: the system's translations of Qt where it has them, and the
// file chooser's labels from the program's text table for every language
// (NameStandardButtons of ui_texts.h does their buttons).
#pragma once

#include <QTranslator>

#include <memory>

#include "shell/interface_texts.h"

class QFileDialog;

namespace velmora::ui {

class QtTranslations {
 public:
  // Replaces the translation of Qt in use by the one of `language`. English
  // and a language the system has no translation of leave Qt's English.
  // Returns whether a translation is now in use.
  bool Use(Language language);

 private:
  std::unique_ptr<QTranslator> translator_;
};

// The file chooser's own labels (look in, file name, file type, open or
// save, cancel) in the texts' language.
void LabelFileDialog(QFileDialog& dialog, const InterfaceTexts& texts);

}  // namespace velmora::ui
