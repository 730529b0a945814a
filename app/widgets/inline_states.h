#pragma once

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QSizePolicy>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/widgets/themed_widgets.h"

class QBoxLayout;
namespace delmora {
class DButton;
}

// What screens put where content would be: the wait for it, the box of an empty place (quiet,
// on the input fill) or of a note (tinted with the brand colour), and the failure in its place.
// Each draws one of a few looks, picked where it is built; no screen draws a state of its own.
// Their texts are shown as typed and wrap in their place.
class InlineStateBox : public TintedBox {
  Q_OBJECT
 public:
  void setMessage(const QString& message);
  QString message() const;
  void setTitle(const QString& title);
  QString title() const;
  void setIcon(const QString& name);
  QString iconName() const;
  // What it says in words: a look without a title line says the title, ": " and the message on
  // one line, or whichever of them it has.
  QString text() const;

 protected:
  // How a state lays out and colours its parts.
  struct Look {
    BoxLookOf box;  // none: nothing is drawn behind the parts
    QMargins margins;
    int spacing = 10;
    // The icon over the title and the message, all centred; else the icon beside them.
    bool stacked = false;
    int iconPx = 0;  // 0: no icon
    ColorOf iconColor;
    TextLookOf title;  // none: the title leads the message on its line
    TextLookOf message;
    QString messageName = QStringLiteral("inlineStateMessage");
    // The text can be selected, to be passed on, and is heard as it reads.
    bool selectable = false;
    QSizePolicy::Policy width = QSizePolicy::Expanding;
  };
  InlineStateBox(QString icon, QString title, QString message, Look look, QWidget* parent);
  void paintEvent(QPaintEvent* event) override;
  // The line of the icon and the texts, for a part a state adds after them.
  QBoxLayout& line() const { return *m_line; }

 private:
  void showTexts();

  bool m_boxed;
  QBoxLayout* m_line;
  ThemedIcon* m_icon = nullptr;
  ThemedLabel* m_title = nullptr;
  ThemedLabel* m_message;
  bool m_selectable;
  QString m_titleText;
  QString m_messageText;
};

// How an empty place shows: the quiet box with its icon beside the message, or a card of its
// own, its large muted icon over the title and the message, centred.
enum class InlineEmptyLook { Box, Card };

class InlineEmptyState final : public InlineStateBox {
  Q_OBJECT
 public:
  InlineEmptyState(QString icon, QString message, QWidget* parent = nullptr);
  InlineEmptyState(InlineEmptyLook look, QString icon, QString title, QString message,
                   QWidget* parent = nullptr);
};

class InlineInfoState final : public InlineStateBox {
  Q_OBJECT
 public:
  InlineInfoState(QString icon, QString message, QWidget* parent = nullptr);
};

// How a failure shows in its place.
enum class InlineErrorLook {
  // The icon in the danger colour, the title over the failure and "Tentar de novo".
  Panel,
  // As an empty place: the icon beside the text in the quiet box.
  Quiet,
  // As a note: the icon beside the text, tinted with the brand colour.
  Note,
  // The icon beside the text in bold, both in the error colour, in a box tinted with it.
  Alert,
  // The alert's text alone.
  AlertText,
  // The text alone, in bold in the danger colour, at the size of the place's small texts.
  Line,
};

// A load or a step that failed, where what it would have shown stands: the title (what failed)
// and the failure's text as it came.
class InlineErrorState final : public InlineStateBox {
  Q_OBJECT
 public:
  InlineErrorState(QString icon, QString title, std::function<QCoro::Task<>()> retry,
                   QWidget* parent = nullptr);
  InlineErrorState(InlineErrorLook look, QString icon, QString title, QWidget* parent = nullptr);
  // "Tentar de novo", busy until the load it starts again ends; none without a retry.
  delmora::DButton* retryButton() const { return m_retry; }

 private:
  delmora::DButton* m_retry = nullptr;
};

// How a wait draws itself where its content will be. The message is heard by screen readers
// with every look, and read beside the spinner unless `text` is None.
struct InlineLoadingLook {
  enum class Mark {
    Spinner,   // a turning arc of `size` px
    Bar,       // the thin bar across the place, `size` px thick
    StyleBar,  // the widget style's own bar across the place, `size` px thick
  };
  enum class Text { None, Small, Medium };
  Mark mark = Mark::Spinner;
  int size = 18;
  qreal stroke = 2;
  ColorOf color;  // none: the brand colour
  Text text = Text::Small;
  bool wraps = false;
  int spacing = 10;
  int verticalMargin = 6;

  // The small spinner and the message, within a section.
  static InlineLoadingLook line() { return {}; }
  // A larger pair, in place of a whole screen.
  static InlineLoadingLook prominent();
  static InlineLoadingLook bar(int thickness = 4);
  static InlineLoadingLook styleBar(int thickness);
  // A spinner alone, beside a title or over what it refreshes.
  static InlineLoadingLook spinner(int px, qreal stroke = 2, ColorOf color = {});
};

class InlineLoadingState final : public QWidget {
  Q_OBJECT
 public:
  explicit InlineLoadingState(QString message, InlineLoadingLook look = InlineLoadingLook::line(),
                              QWidget* parent = nullptr);
  QString message() const { return m_message; }

 private:
  QString m_message;
};
