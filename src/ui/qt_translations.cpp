// Loading Qt's translations, and the file chooser's labels.
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>

#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

constexpr int kSaveEntry = 1535;       // "Save"
constexpr int kCancelEntry = 2130;     // "Cancel"
constexpr int kOpenEntry = 2155;       // "Open"
constexpr int kLookInEntry = 2160;     // "Look in:"
constexpr int kFileNameEntry = 2165;   // "File name:"
constexpr int kFileTypeEntry = 2170;   // "Files of type:"

// The name of Qt's translation of the program's language ("qtbase_ru"),
// empty for English.
QString QtTranslationName(Language language) {
  switch (language) {
    case Language::Russian: return QStringLiteral("qtbase_ru");
    case Language::French: return QStringLiteral("qtbase_fr");
    case Language::Lithuanian: return QStringLiteral("qtbase_lt");
    // The program's Portuguese is Brazil's.
    case Language::Portuguese: return QStringLiteral("qtbase_pt_BR");
    case Language::English: break;
  }
  return {};
}

}  // namespace

bool QtTranslations::Use(Language language) {
  if (translator_ != nullptr) {
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
  }
  const QString name = QtTranslationName(language);
  if (name.isEmpty()) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
  return true;
}

void LabelFileDialog(QFileDialog& dialog, const InterfaceTexts& texts) {
  dialog.setLabelText(QFileDialog::LookIn, TextOf(texts, kLookInEntry));
  dialog.setLabelText(QFileDialog::FileName, TextOf(texts, kFileNameEntry));
  dialog.setLabelText(QFileDialog::FileType, TextOf(texts, kFileTypeEntry));
  const bool saving = dialog.acceptMode() == QFileDialog::AcceptSave;
  dialog.setLabelText(QFileDialog::Accept, TextOf(texts, saving ? kSaveEntry : kOpenEntry));
  dialog.setLabelText(QFileDialog::Reject, TextOf(texts, kCancelEntry));
}

}  // namespace velmora::ui
