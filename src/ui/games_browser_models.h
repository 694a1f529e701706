// The models behind the games browser's grids: the games list (one row per
// listed game, cells read from the games database when drawn, so that a
// list of 100,000 games costs no widget per cell), the players and events
// lists of the filter page (editable in place: an edit renames), and the
// per-name statistics pages.
#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <vector>

#include "gamesdb/games_browser.h"
#include "gamesdb/name_lists.h"

namespace velmora::ui {

class GamesListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  GamesListModel(const GamesDb& db, const GamesBrowser& browser, QObject* parent = nullptr)
      : QAbstractTableModel(parent), db_(db), browser_(browser) {}

  // The column captions, in the user's language.
  void SetHeaders(std::vector<QString> headers);
  // The browser's list changed (refresh, sort, delete, rename): everything
  // is drawn again.
  void Reload();
  // The same rows drawn again (the names now transliterated or not).
  void Redraw();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const GamesDb& db_;
  const GamesBrowser& browser_;
  std::vector<QString> headers_;
};

// One list of the filter page. Row r shows name r; the horizontal header
// is the list's fixed header cell ("      Players (n)").
class NameListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Called when the user has typed a new name over `old_name`; returns
  // false when nothing was renamed (the cell then shows the old name).
  using RenameHandler = std::function<bool(const std::string& old_name, const std::string& new_name)>;

  NameListModel(const NameList& list, RenameHandler rename, QObject* parent = nullptr)
      : QAbstractTableModel(parent), list_(list), rename_(std::move(rename)) {}

  void SetHeader(const QString& header);
  void Reload();
  // The name of row `row`; empty outside the list.
  std::string NameAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  const NameList& list_;
  RenameHandler rename_;
  QString header_;
};

// One statistics page: "№", the field, "Total", " 1-0", " 0-1", " 1/2-1/2".
class NameStatisticsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetHeaders(std::vector<QString> headers);
  void Show(std::vector<NameStatisticsRow> rows);
  const std::vector<NameStatisticsRow>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<NameStatisticsRow> rows_;
  std::vector<QString> headers_;
};

}  // namespace velmora::ui
