#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/widgets/themed_widgets.h"

class ElidedText;
class QVBoxLayout;
class ThemedIcon;

// The header of an expandable card: a button (checked while the card is open) whose label is the
// title, with the subtitle as its description; its children draw it.
class ExpandableCardHeader final : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ExpandableCardHeader(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A card whose content opens and closes under its header. Closing only hides the content: its
// widgets, their texts, focus and scroll positions are kept for the next opening. The header
// holds an optional leading widget (an icon or a status dot), the title over the subtitle, and
// a chevron; title and subtitle stand on one line each, cut with an ellipsis, so a closed card
// has one height whatever its width and a long list of them lays out at once. `firstOpened` runs
// once, before the content is first shown, for a card that builds its content only when it is
// needed.
class ExpandableCard final : public QWidget {
  Q_OBJECT
 public:
  struct Spec {
    QString title;
    QString subtitle;
    bool expanded = false;
    QWidget* leading = nullptr;  // none: the title starts the header
    TextLookOf titleLook = {};   // none: the card title look
    BoxLookOf box = {};          // none: the screen's card (fill, border, shadow)
    std::function<void(QVBoxLayout& content)> firstOpened = {};
  };

  explicit ExpandableCard(Spec spec, QWidget* parent = nullptr);

  bool expanded() const { return m_expanded; }
  void setExpanded(bool expanded);
  void setSubtitle(const QString& subtitle);
  QString title() const;
  QString subtitle() const;
  ExpandableCardHeader& header() const { return *m_header; }
  QWidget& contentHolder() const { return *m_content; }
  QVBoxLayout& content() const { return *m_contentColumn; }

 signals:
  void expandedChanged(bool expanded);

 private:
  Spec m_spec;
  bool m_expanded = false;
  ExpandableCardHeader* m_header;
  ElidedText* m_title;
  ElidedText* m_subtitle;
  ThemedIcon* m_chevron;
  QWidget* m_content;
  QVBoxLayout* m_contentColumn;
};
