#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <optional>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "gallery/src/overlay/modal_host.h"

namespace delmora {
class DButton;
}

// One monitored branch: readiness, certificate, NSU and last SEFAZ status, with its consult.
class FiscalBranchTile final : public QWidget {
  Q_OBJECT
 public:
  FiscalBranchTile(const FiscalDocumentsBranch& branch, bool busy, std::function<void()> consult,
                   QWidget* parent = nullptr);
  QStringList chips() const { return m_chips; }
  QString readiness() const { return m_readiness; }
  delmora::DButton& consultButton() const { return *m_consult; }

 private:
  QStringList m_chips;
  QString m_readiness;
  delmora::DButton* m_consult;
};

// The "Filiais monitoradas" dialog: one tile per branch, 390 wide, two a line at 980. Its answer
// is the index of the branch whose consult was pressed.
class FiscalBranchesDialog final : public delmora::ModalCard {
  Q_OBJECT
 public:
  FiscalBranchesDialog(const QList<FiscalDocumentsBranch>& branches,
                       const QSet<QString>& consultingBranchIds, QWidget* parent = nullptr);
  QList<FiscalBranchTile*> tiles() const { return m_tiles; }

 private:
  QList<FiscalBranchTile*> m_tiles;
};

// Shows the dialog; the branch chosen for a consult, or none when it was closed.
QCoro::Task<std::optional<FiscalDocumentsBranch>> showFiscalBranches(
    QWidget* context, QList<FiscalDocumentsBranch> branches, QSet<QString> consultingBranchIds);
