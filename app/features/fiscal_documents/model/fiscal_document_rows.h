#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/model/fiscal_document_texts.h"

// The grid's columns, in order, with their fixed widths (1360 together).
enum class DocumentColumn {
  Select,
  Note,
  Details,
  Issuer,
  AccessKey,
  Value,
  Sefaz,
  Manifestation,
  FiscalEntry,
  Files,
  Manifest,
};
inline constexpr int kDocumentColumnCount = 11;
inline constexpr int kDocumentGridWidth = 1360;
// After the eleven: an untitled column without content that takes what a wider grid has left of
// its width, so the rows' band spans it while the eleven keep their widths.
inline constexpr int kDocumentFillerColumn = kDocumentColumnCount;
int documentColumnWidth(DocumentColumn column);
QString documentColumnTitle(DocumentColumn column);

// The documents of a page as rows of the grid. The display text of a cell is what copying it
// gives; the rest the view reads from the row's document and the roles below. The selection
// column's CheckStateRole is the row's tick; setting it asks the screen for the change through
// `tickRequested` and changes nothing here (the screen renders the ticks back).
class FiscalDocumentRows final : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Role {
    SelectedRole = Qt::UserRole + 1,  // the row is ticked
    ManifestingRole,                  // its manifestation runs
    LoadingDetailsRole,               // its details load or are shown
    DetailsBusyRole,                  // some row's details load
    StripedRole,                      // first, third, fifth ... row
  };

  using QAbstractTableModel::QAbstractTableModel;

  // Replaces the rows when `version` moved; updates the marks of the rows in place otherwise.
  void setDocuments(const QList<FiscalDocumentItem>& documents, quint64 version);
  void setMarks(const QSet<QString>& selected, const QSet<QString>& manifesting,
                std::optional<QString> loadingDetails);

  const FiscalDocumentItem& document(int row) const { return m_documents[row]; }
  const QList<FiscalDocumentItem>& documents() const { return m_documents; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  void tickRequested(const QString& selectionKey, bool ticked);

 private:
  QList<FiscalDocumentItem> m_documents;
  quint64 m_version = 0;
  bool m_hasVersion = false;
  QSet<QString> m_selected;
  QSet<QString> m_manifesting;
  std::optional<QString> m_loadingDetails;
};

// Where a column's content stands: right for the value, centred for the icon columns.
Qt::Alignment documentColumnAlignment(DocumentColumn column);
// The texts of the grid's cells and tooltips, for the view and the copy of a selection.
QString documentCellText(const FiscalDocumentItem& document, DocumentColumn column);
// "Escrituracao: Ja escriturada. Entrada Trelmo 77 - 05/03/2025 14:07" and its kin.
QString fiscalEntryTooltip(const FiscalDocumentItem& document);

// The kind badge: code, type and tooltip.
struct KindBadge {
  QString code;
  QString type;
  QString tooltip;
  Tone tone;
};
KindBadge kindBadge(const FiscalDocumentItem& document);
