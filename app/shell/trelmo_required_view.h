#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class InlineLoadingState;
class QLabel;
class QVBoxLayout;
namespace delmora {
class DButton;
}

// The start-up gate: what is still missing before the monitor can talk to the ERP and Brivex,
// and the way to the settings.
class TrelmoRequiredView final : public QWidget {
  Q_OBJECT
 public:
  TrelmoRequiredView(std::function<void()> onOpenSettings, QWidget* parent = nullptr);
  void setValues(bool validating, const QString& message, const QStringList& missingItems);

  bool validating() const { return m_validating; }
  QString message() const;
  const QStringList& shownItems() const { return m_shownItems; }
  delmora::DButton& openSettingsButton() const { return *m_button; }

 private:
  bool m_validating = false;
  QStringList m_shownItems;
  QWidget* m_card;
  QLabel* m_title;
  QLabel* m_subtitle;
  InlineLoadingState* m_progress;
  QLabel* m_message;
  QLabel* m_heading;
  QVBoxLayout* m_items;
  delmora::DButton* m_button;
};
