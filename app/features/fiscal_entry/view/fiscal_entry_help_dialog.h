#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include "gallery/src/overlay/modal_host.h"

// One topic of the help: a 34 px badge in the info colour with its icon, the title and its lines.
class FiscalEntryHelpSection final : public QWidget {
  Q_OBJECT
 public:
  FiscalEntryHelpSection(QString icon, QString title, QStringList lines, QWidget* parent = nullptr);
  const QString& title() const { return m_title; }
  const QStringList& lines() const { return m_lines; }

 private:
  QString m_title;
  QStringList m_lines;
};

// "Ajuda da Escrituracao Fiscal": seven topics and the recommended path, its content 720 wide
// and at most 620 high, scrolling; "Fechar" closes it.
class FiscalEntryHelpDialog final : public delmora::ModalCard {
  Q_OBJECT
 public:
  explicit FiscalEntryHelpDialog(QWidget* parent = nullptr);
  static constexpr int kContentWidth = 720;
  static constexpr int kContentMaxHeight = 620;

  QList<FiscalEntryHelpSection*> sections() const;
  QString closingText() const;
  QWidget& body() const { return *m_body; }

 private:
  QWidget* m_body;
  QString m_closing;
};

// Shows the help until it is closed.
QCoro::Task<> showFiscalEntryHelp(QWidget* context);
