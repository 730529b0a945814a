#include "app/features/common/view/screen_page.h"

#include <QEvent>
#include <QScrollArea>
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

}  // namespace

ScreenPage::ScreenPage(QWidget* screen, Spacing spacing) : scroll(new QScrollArea(screen)) {
  auto* fill = new QVBoxLayout(screen);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(scroll);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new PageContent(spacing);
  column = content->column;
  scroll->setWidget(content);
  // After `setWidget`, which fills it: the window's background shows through.
  content->setAutoFillBackground(false);
}
