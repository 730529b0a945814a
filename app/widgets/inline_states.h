#pragma once

#include <QString>
#include <QWidget>

#include "app/widgets/shared_visuals.h"

// The boxes screens put where a list would be: an empty or failed load (quiet, on the input
// fill) and a note (tinted with the brand colour). Both span their place and wrap their message.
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

// A wait where a list will be: the small spinner followed by what is being waited for.
class InlineLoadingState final : public QWidget {
  Q_OBJECT
 public:
  explicit InlineLoadingState(QString message, QWidget* parent = nullptr);
  QString message() const;

 private:
  ThemedLabel* m_message;
};
