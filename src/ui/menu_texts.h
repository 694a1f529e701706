// The captions of the menus, their items and the tool buttons, each
// remembered with the text it shows so that a change of language
// relabels the whole window at once.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <string>
#include <vector>

#include "shell/interface_texts.h"

namespace velmora::ui {

// The text of a caption: an entry of the text table (its English entry
// number), or a fixed text that no language changes.
struct CaptionText {
  int english_entry = -1;
  const char* fixed = nullptr;
  // The key shown beside the item ("F2"); the key table does the work.
  const char* key = nullptr;
};

class MenuTexts {
 public:
  void Add(QAction* action, CaptionText text) { actions_.push_back({action, text}); }
  void Add(QMenu* menu, CaptionText text) { menus_.push_back({menu, text}); }

  // Relabels everything in `texts`' language; a tool button's hint is its
  // item's text without the "&".
  void Apply(const InterfaceTexts& texts) const;

  static QString Caption(CaptionText text, const InterfaceTexts& texts);

 private:
  struct ActionCaption {
    QPointer<QAction> action;
    CaptionText text;
  };
  struct MenuCaption {
    QPointer<QMenu> menu;
    CaptionText text;
  };
  std::vector<ActionCaption> actions_;
  std::vector<MenuCaption> menus_;
};

}  // namespace velmora::ui
