// Small helpers every window of the program shares: the core's UTF-8
// texts as Qt strings, interface texts by their English entry, and labels
// that show outside text (names, comments, file names) as plain text.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <string>
#include <string_view>

#include "shell/interface_texts.h"

namespace velmora::ui {

// The core keeps every text in UTF-8.
inline QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

// The interface text whose English entry is `english_entry` ("Yes" is 440),
// in the current language.
inline QString TextOf(const InterfaceTexts& texts, int english_entry) {
  return Utf8(texts.Text(BaseOf(english_entry)));
}

// A label that never guesses rich text: a player called "<img src=x>" is
// shown as those characters, not as a picture or a link.
inline QLabel* PlainLabel(QWidget* parent = nullptr) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The standard buttons of a window's button boxes in the current language
// ("OK", "Cancel", "Yes", "No"): Qt would show them in English.
inline void NameStandardButtons(QWidget* window, const InterfaceTexts* texts) {
  if (texts == nullptr) return;
  constexpr std::pair<QDialogButtonBox::StandardButton, int> kButtons[] = {{QDialogButtonBox::Ok, 2125},
                                                                           {QDialogButtonBox::Cancel, 2130},
                                                                           {QDialogButtonBox::Yes, 440},
                                                                           {QDialogButtonBox::No, 445}};
  for (QDialogButtonBox* box : window->findChildren<QDialogButtonBox*>())
    for (const auto& [which, entry] : kButtons)
      if (QPushButton* button = box->button(which)) button->setText(TextOf(*texts, entry));
}

// A small window at least as wide as its title needs ("Set time", not
// "Set tim…"), with room for the title bar's icon and buttons.
inline void KeepTitleWhole(QWidget* window) {
  constexpr int kTitleBarDecorations = 150;
  const int title = QFontMetrics(QApplication::font()).horizontalAdvance(window->windowTitle());
  window->setMinimumWidth(std::max(window->minimumWidth(), title + kTitleBarDecorations));
}

}  // namespace velmora::ui
