#include "ui/menu_texts.h"

namespace velmora::ui {

QString MenuTexts::Caption(CaptionText text, const InterfaceTexts& texts) {
  if (text.fixed != nullptr) return QString::fromUtf8(text.fixed);
  const std::string_view entry = texts.Text(BaseOf(text.english_entry));
  return QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())).trimmed();
}

void MenuTexts::Apply(const InterfaceTexts& texts) const {
  for (const ActionCaption& item : actions_) {
    if (item.action.isNull()) continue;
    const QString caption = Caption(item.text, texts);
    // "\t" puts the key at the item's right edge without making it a
    // shortcut: the main window's key table handles the keys.
    item.action->setText(item.text.key != nullptr ? caption + '\t' + QString::fromUtf8(item.text.key) : caption);
    item.action->setToolTip(QString::fromStdString(ToolButtonHint(caption.toStdString())));
  }
  for (const MenuCaption& item : menus_)
    if (!item.menu.isNull()) item.menu->setTitle(Caption(item.text, texts));
}

}  // namespace velmora::ui
