#pragma once

#include <QList>
#include <QWidget>

#include "app/features/sped/model/sped_replies.h"

class SectionTitle;
class ThemedLabel;
class QVBoxLayout;

// The block detail's last section: "Bloco validado" for a block without critiques, else the
// critiques in the service's order under "Criticas" (at least one blocks) or "Avisos", each in
// a box of its severity's colour with its title, label, message and how to fix it.
class SpedCritiquesPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedCritiquesPanel(QWidget* parent = nullptr);
  void render(const SpedBlock& block);

  bool showsValidLine() const;
  QString heading() const;
  // One per critique shown, in order.
  QList<QWidget*> boxes() const;

 private:
  QWidget* m_valid;
  SectionTitle* m_title;
  QWidget* m_boxHolder;
  QVBoxLayout* m_boxColumn;
  QList<SpedCritique> m_shown;
};
