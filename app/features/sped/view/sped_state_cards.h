#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class InlineErrorState;
namespace delmora {
class DButton;
}

// The cards the SPED screen shows in place of its data: while a load runs, when the service
// gave no blocks, and above everything when the service failed.

class SpedLoadingCard final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedLoadingCard(QWidget* parent = nullptr);
};

class SpedEmptyCard final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedEmptyCard(QWidget* parent = nullptr);
};

class SpedErrorCard final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedErrorCard(std::function<QCoro::Task<>()> retry, QWidget* parent = nullptr);
  // The failure's text, shown as the service wrote it.
  void setMessage(const QString& message);
  QString message() const;
  delmora::DButton& retryButton() const;

 private:
  InlineErrorState* m_state;
};
