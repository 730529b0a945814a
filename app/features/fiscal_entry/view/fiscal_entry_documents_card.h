#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/features/fiscal_entry/view/fiscal_entry_tile_painter.h"

class AppDropdown;
class InlineEmptyState;
class InlineLoadingState;
class FiscalEntryQueueModel;
class FiscalEntryTileDelegate;
class QListView;
class QLabel;

// "Notas na fila": the heading with the status filter, then the loading bar, the empty box or
// the queue's tiles (an item view over the queue, tiles painted by a delegate). It calls no
// service: filter changes, tile actions and copies go to its owner.
class FiscalEntryDocumentsCard final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FiscalEntryDocumentsCard)
 public:
  struct Actions {
    std::function<void(QString)> statusFilterChanged;
    // Runs a tile's action; its button shows busy until the task ends.
    std::function<QCoro::Task<>(FiscalEntryDocument, TileAction)> run;
    std::function<void(QString value, QString label)> copy;
  };
  struct Input {
    QList<FiscalEntryDocument> documents;  // already filtered
    quint64 version = 0;                   // moved when the list above is another one
    QString statusFilter;
    bool loading = false;
    std::optional<qint64> busyDocumentId;
  };

  explicit FiscalEntryDocumentsCard(Actions actions, QWidget* parent = nullptr);
  ~FiscalEntryDocumentsCard() override;

  void render(const Input& input);

  AppDropdown& statusFilter() const { return *m_filter; }
  QListView& list() const { return *m_list; }
  const FiscalEntryQueueModel& queue() const { return *m_queue; }
  InlineLoadingState& progress() const { return *m_progress; }
  QWidget& emptyBox() const;
  // Where a tile's button or copy button stands, in the list's viewport; empty when not shown.
  QRect targetRect(int row, TileHit target) const;
  // The filter's row beside the title, and its width.
  bool filterBesideTitle() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void press(int row, TileHit hit);
  QCoro::Task<> runTracked(FiscalEntryDocument document, TileAction action);
  void fitWidths();

  Actions m_actions;
  AppDropdown* m_filter;
  QWidget* m_filterHolder;
  class QBoxLayout* m_heading;
  InlineLoadingState* m_progress;
  InlineEmptyState* m_empty;
  QListView* m_list;
  FiscalEntryQueueModel* m_queue;
  FiscalEntryTileDelegate* m_delegate;
  quint64 m_shownVersion = ~quint64(0);
};
