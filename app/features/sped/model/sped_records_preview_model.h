#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "app/features/common/screen_model.h"
#include "app/features/sped/model/sped_replies.h"

struct AppContext;
class TextModel;

// What the records preview shows records of: the block, the module and the company root.
struct SpedPreviewSource {
  SpedPreviewSource(SpedBlock block, QString moduleKey, std::optional<QString> root)
      : block(std::move(block)), moduleKey(std::move(moduleKey)), root(std::move(root)) {}
  SpedBlock block;
  QString moduleKey;
  std::optional<QString> root;
};

// The records preview of a block: its records a page of 10 at a time, a text model per field
// cell and a scroll offset per record group, kept across reloads of the page and dropped once
// no record of the page uses them, and the cells' saves and restores, each followed by the
// screen's reload and a reload of the page. Page loads are not queued: only the reply to the
// latest request is shown and only it ends the loading.
class SpedRecordsPreviewModel final : public ScreenModel {
  Q_OBJECT
 public:
  using Reload = std::function<QCoro::Task<>()>;
  static constexpr int kPageSize = 10;

  SpedRecordsPreviewModel(AppContext& context, SpedPreviewSource source, Reload reload,
                          QObject* parent = nullptr);

  // The first page.
  void start();
  // The host's new source: another block, module or root starts again at page 1; the same
  // block with another count only moves back to the last page when the page is past it.
  void setSource(SpedPreviewSource source);
  // The source, from page 1 again whatever it is: what was shown before is stale.
  void startOver(SpedPreviewSource source);

  const SpedPreviewSource& source() const { return m_source; }
  qint64 page() const { return m_page; }
  qint64 total() const { return m_total; }
  qint64 lastPage() const;
  bool loading() const { return m_loading; }
  const QList<SpedRecord>& records() const { return m_records; }
  const std::optional<QString>& error() const { return m_error; }
  const std::optional<QString>& message() const { return m_message; }
  const QSet<QString>& busyCells() const { return m_busyCells; }
  bool canGoBack() const { return m_page >= 2 && !m_loading; }
  bool canGoForward() const { return m_page < lastPage() && !m_loading; }

  // Runs of consecutive records with the same code.
  static QList<QList<SpedRecord>> recordGroups(const QList<SpedRecord>& records);
  QString cellKey(const QString& identityKey, const QString& fieldName) const;
  // The cell's text model, made on first use and given the loaded value unless it is busy.
  TextModel* cellText(const SpedRecord& record, const QString& fieldName);
  // The horizontal offset of the group opened by `identityKey`, kept across reloads.
  int scrollOffsetFor(const QString& identityKey);
  void setScrollOffset(const QString& identityKey, int offset);
  QStringList cellTextKeys() const;
  QStringList scrollKeys() const;

  QCoro::Task<> loadPage(qint64 page);
  QCoro::Task<> previousPage() { return loadPage(m_page - 1); }
  QCoro::Task<> nextPage() { return loadPage(m_page + 1); }
  QCoro::Task<> saveField(SpedRecord record, QString fieldName, QString text);
  QCoro::Task<> rollbackField(SpedRecord record, QString fieldName);
  QCoro::Task<> rollbackRecord(SpedRecord record);

 private:
  void restart();
  void disposeUnusedCellTexts();
  // After a change the service took: the screen's reload, the page again, then the message.
  QCoro::Task<> reloadAfterChange(QString message);

  AppContext& m_context;
  SpedPreviewSource m_source;
  Reload m_reload;
  qint64 m_page = 1;
  qint64 m_total = 0;
  bool m_loading = true;
  QList<SpedRecord> m_records;
  std::optional<QString> m_error;
  std::optional<QString> m_message;
  std::map<QString, TextModel*> m_cellTexts;
  std::map<QString, int> m_scrollOffsets;
  QSet<QString> m_busyCells;
  quint64 m_pageRequest = 0;
};
