#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>

#include "app/features/sped/model/sped_replies.h"
#include "gallery/src/theme/share_animation.h"

class ElidedText;
class ThemedIcon;
class ThemedLabel;
class QVBoxLayout;

// One block in the index: a bar, the code and name over the count line, and the status icon,
// on a surface that turns to the status colour while selected. The whole tile is a button: a
// click, or Space or Enter while focused, selects its block.
class SpedBlockIndexTile final : public QAbstractButton {
  Q_OBJECT
 public:
  SpedBlockIndexTile(std::function<void(QString)> select, QWidget* parent = nullptr);
  void render(const SpedBlock& block, bool selected);

  const QString& code() const { return m_code; }
  bool selected() const { return m_selected; }
  QColor statusColor() const { return m_status; }
  QString titleText() const;
  QString countLine() const;
  QString iconName() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void(QString)> m_select;
  QString m_code;
  bool m_selected = false;
  bool m_rendered = false;
  QColor m_status;
  ElidedText* m_title;
  ThemedLabel* m_count;
  ThemedIcon* m_icon;
  delmora::ShareAnimation m_surface;  // 0 unselected .. 1 selected
};

// "Indice dos blocos": one tile per block in order, the selected one marked, and the note that
// nothing here is simulated.
class SpedBlockIndex final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedBlockIndex(std::function<void(QString)> select, QWidget* parent = nullptr);
  void render(const QList<SpedBlock>& blocks, const QString& selectedCode);
  QList<SpedBlockIndexTile*> tiles() const { return m_tiles; }
  QSize sizeHint() const override;

 private:
  std::function<void(QString)> m_select;
  QVBoxLayout* m_tileColumn;
  QList<SpedBlockIndexTile*> m_tiles;
};
