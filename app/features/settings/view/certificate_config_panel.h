#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/features/settings/model/settings_card_texts.h"
#include "app/records/certificate_status.h"

class SwitchLayout;
class StatusChip;
class ThemedIcon;
class ThemedLabel;
namespace delmora {
class DButton;
}

// The A1 certificate of one branch: its state in colour with the backend's message and validity,
// and the upload and removal. While the branch's certificate is busy its buttons are disabled.
class CertificateConfigPanel final : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<QCoro::Task<>()> upload;
    std::function<QCoro::Task<>()> remove;
  };
  explicit CertificateConfigPanel(Actions actions, QWidget* parent = nullptr);
  void render(const std::optional<FiscalDocumentCertificateStatus>& record, bool busy,
              bool editable);

  CertificateLook look() const { return m_look; }
  QColor statusColor() const;
  QString label() const;
  QString message() const;
  QString validity() const;  // empty when hidden
  delmora::DButton& uploadButton() const { return *m_upload; }
  delmora::DButton& removeButton() const { return *m_remove; }
  SwitchLayout& arrangement() const { return *m_layout; }

 protected:
  bool event(QEvent* event) override;

 private:
  void recolour();

  CertificateLook m_look = CertificateLook::Pending;
  SwitchLayout* m_layout;
  StatusChip* m_chip;
  ThemedLabel* m_message;
  ThemedLabel* m_validity;
  delmora::DButton* m_upload;
  delmora::DButton* m_remove;
};
