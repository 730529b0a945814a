#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class InlineLoadingState;
class ThemedIcon;
class ThemedLabel;

// The ERP login's state over the ERP card: the spinner while a validation runs, else a check
// when validated, else a warning; tinted in the success colour when validated, else the info
// colour while validating, else the warning colour. The message is shown as typed.
class TrelmoValidationBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit TrelmoValidationBanner(QWidget* parent = nullptr);
  void render(bool validated, bool validating, const QString& message);

  QColor color() const;
  bool showsSpinner() const;
  QString symbolName() const;  // the icon shown when no spinner is
  QString message() const;

 private:
  bool m_validated = false, m_validating = false;
  InlineLoadingState* m_spinner;
  ThemedIcon* m_icon;
  ThemedLabel* m_message;
};

// The warning of branches that cannot talk to Brivex: a key-off sign, the title over the message.
class BrivexCredentialBanner final : public QWidget {
  Q_OBJECT
 public:
  BrivexCredentialBanner(const QString& title, const QString& message, QWidget* parent = nullptr);
  void setMessage(const QString& message);
  QString title() const;
  QString message() const;

 private:
  ThemedLabel* m_title;
  ThemedLabel* m_message;
};
