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
  PageContent() : column(new QVBoxLayout(this)) {
    setAutoFillBackground(false);
    column->setSpacing(16);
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
    const int margin = dense ? 16 : 24;
    column->setContentsMargins(margin, margin, margin, margin);
  }
};

}  // namespace

ScreenPage::ScreenPage(QWidget* screen) : scroll(new QScrollArea(screen)) {
  auto* fill = new QVBoxLayout(screen);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(scroll);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new PageContent;
  column = content->column;
  scroll->setWidget(content);
}
