#include "app/features/common/view/screen_page.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

namespace {

// The page's content: its margins follow the theme in force.
class PageContent final : public QWidget {
 public:
  explicit PageContent(ScreenPage::Spacing spacing)
      : column(new QVBoxLayout(this)), m_spacing(spacing) {
    applyDensity();
  }

  QVBoxLayout* column;

 protected:
  bool event(QEvent* event) override {
    if (delmora::ThemeScope::rereadsTheme(*event)) applyDensity();
    return QWidget::event(event);
  }

 private:
  void applyDensity() {
    const bool dense = delmora::Theme::of(this).density == delmora::VisualDensity::Compact;
    const int margin = dense ? m_spacing.denseMargin : m_spacing.margin;
    column->setContentsMargins(margin, m_spacing.top.value_or(margin), margin, margin);
    column->setSpacing(dense ? m_spacing.denseGap : m_spacing.gap);
  }

  ScreenPage::Spacing m_spacing;
};

// Home and End move a text field's cursor, a list's current row, a slider's or a spin box's
// value, a drop-down's choice: there they are the control's, not the page's, even when the
// control passes them on (a list does at its first or last row).
bool usesPageEdgeKeys(const QWidget* focus) {
  return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
         qobject_cast<const QPlainTextEdit*>(focus) ||
         qobject_cast<const QAbstractSpinBox*>(focus) ||
         qobject_cast<const QAbstractItemView*>(focus) ||
         qobject_cast<const QAbstractSlider*>(focus) || qobject_cast<const QComboBox*>(focus);
}

// The page's scroll area. Besides the keys every scroll area answers, Home and Ctrl+Home take a
// long page to its top and End and Ctrl+End to its bottom, from wherever the focus is on it but
// in a control that answers them itself.
class PageScrollArea final : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool edge = event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!edge || (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier) ||
        usesPageEdgeKeys(QApplication::focusWidget())) {
      QScrollArea::keyPressEvent(event);
      return;
    }
    verticalScrollBar()->triggerAction(event->key() == Qt::Key_Home
                                           ? QAbstractSlider::SliderToMinimum
                                           : QAbstractSlider::SliderToMaximum);
    event->accept();
  }
};

}  // namespace

ScreenPage::ScreenPage(QWidget* screen, Spacing spacing) : scroll(new PageScrollArea(screen)) {
  auto* fill = new QVBoxLayout(screen);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(scroll);
  scroll->setFrameShape(QFrame::NoFrame);
  // Not a stop of its own on the way through the screen: the keys that move the page reach it
  // from whatever has the focus on it, and a click on the bare page still gives it the keys.
  scroll->setFocusPolicy(Qt::ClickFocus);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new PageContent(spacing);
  column = content->column;
  scroll->setWidget(content);
  // After `setWidget`, which fills it: the window's background shows through.
  content->setAutoFillBackground(false);
}
