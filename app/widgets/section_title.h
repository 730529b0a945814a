#pragma once

#include <QString>
#include <QWidget>

class ThemedIcon;
class ThemedLabel;

// A section's title row: the icon in the primary colour, then the title over a wrapping subtitle
// in the secondary text colour.
class SectionTitle final : public QWidget {
  Q_OBJECT
 public:
  SectionTitle(QString icon, QString title, QString subtitle, QWidget* parent = nullptr);
  void setIcon(const QString& icon);
  void setTitle(const QString& title);
  void setSubtitle(const QString& subtitle);
  QString title() const;

 private:
  ThemedIcon* m_icon;
  ThemedLabel* m_title;
  ThemedLabel* m_subtitle;
};

// A heavier heading without an icon: a small headline over a subtitle.
class SectionHeader final : public QWidget {
  Q_OBJECT
 public:
  SectionHeader(QString title, QString subtitle, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  void setSubtitle(const QString& subtitle);

 private:
  ThemedLabel* m_title;
  ThemedLabel* m_subtitle;
};
