#pragma once

#include <QCoro/QCoroTask>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "gallery/src/overlay/modal_host.h"

class QScrollArea;
class QVBoxLayout;
class ThemedLabel;

// The frame of the screens' large dialogs: the whole window, a header with the title, an
// optional subtitle and a close button, and a scrolling body the dialog fills.
class FullScreenDialog : public delmora::ModalCard {
  Q_OBJECT
 public:
  explicit FullScreenDialog(QString title, QString subtitle = {}, QWidget* parent = nullptr);

  QVBoxLayout* body() const { return m_body; }
  // A mark before the title: the bundled icon `name` at 24 px in the colour `colorOf` reads.
  void setHeaderIcon(const QString& name, std::function<QColor(const QWidget*)> colorOf);
  QWidget* closeButton() const { return m_close; }

 private:
  ThemedLabel* m_heading;
  ThemedLabel* m_subtitle;
  QWidget* m_close;
  QHBoxLayout* m_header;
  QVBoxLayout* m_body;
};

// Shows `dialog` over the whole window; its answer, or none when it was closed.
QCoro::Task<std::optional<QVariant>> showFullScreenDialog(QWidget* context,
                                                          std::unique_ptr<FullScreenDialog> dialog);
