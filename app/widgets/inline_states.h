#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/widgets/themed_widgets.h"

namespace delmora {
class DButton;
}

// What screens put where a list would be: the wait for it, the box of an empty list (quiet, on
// the input fill) or of a note (tinted with the brand colour), and the failed load with its way
// to try again. The boxes span their place and wrap their message.
class InlineStateBox : public TintedBox {
  Q_OBJECT
 public:
  void setMessage(const QString& message);
  QString message() const;

 protected:
  InlineStateBox(QString icon, QString message, BoxLookOf box, ColorOf iconColor, ColorOf textColor,
                 QWidget* parent);

 private:
  ThemedLabel* m_message;
};

class InlineEmptyState final : public InlineStateBox {
  Q_OBJECT
 public:
  InlineEmptyState(QString icon, QString message, QWidget* parent = nullptr);
};

class InlineInfoState final : public InlineStateBox {
  Q_OBJECT
 public:
  InlineInfoState(QString icon, QString message, QWidget* parent = nullptr);
};

// How much a state stands out: small within a section, prominent in place of a whole screen.
enum class InlineStateScale { Small, Prominent };

// A wait where a list will be: the spinner followed by what is being waited for.
class InlineLoadingState final : public QWidget {
  Q_OBJECT
 public:
  explicit InlineLoadingState(QString message, InlineStateScale scale = InlineStateScale::Small,
                              QWidget* parent = nullptr);
  QString message() const;

 private:
  ThemedLabel* m_message;
};

// A load that failed, where its list would be: the icon in the danger colour, the title over
// the failure's text as it came, and "Tentar de novo", busy until the load it starts again ends.
class InlineErrorState final : public QWidget {
  Q_OBJECT
 public:
  InlineErrorState(QString icon, QString title, std::function<QCoro::Task<>()> retry,
                   QWidget* parent = nullptr);
  void setMessage(const QString& message);
  QString message() const;
  delmora::DButton& retryButton() const { return *m_retry; }

 private:
  ThemedLabel* m_message;
  delmora::DButton* m_retry;
};
