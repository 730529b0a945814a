/*
 * Lays out a product's history and keeps it in step with its loader model. The content widget is
 * built once from the data it is given and has no way to update, so the loader view replaces it
 * whole when the model's data version moves. Each change of the model runs the view's `render`,
 * which chooses between the first-load spinner, the failure and the content. The small refresh
 * spinner floats over the content and is placed by hand, outside the layout.
 */
#include "app/features/products/view/product_history_content.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "app/features/products/model/audit_display.h"
#include "app/features/products/model/product_history_loader_model.h"
#include "app/features/products/model/product_history_rounds.h"
#include "app/features/products/view/product_history_round_card.h"
#include "app/features/products/view/product_return_topics.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

constexpr int kRefreshSpinnerInset = 28;

// The look is a function of the widget, so the font and colour come from the theme in force where
// the label sits.
ThemedLabel* sectionHeading(const QString& text) {
  return new ThemedLabel(text, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleSmall.font(800), paletteAt(w).textPrimary};
  });
}

}  // namespace

// The parts are made without a parent: the column gives them to `inner`, and `setWidget` gives
// `inner` to the scroll area.
ProductHistoryContent::ProductHistoryContent(const ProductIntegration& product, bool compact,
                                             const ProductHistoryData& data, const QDateTime& now,
                                             CopyableProductInfo::Copy copy, QWidget* parent)
    : QScrollArea(parent) {
  setObjectName(u"productHistoryContent"_s);
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  // Room on the right for the scroll bar, so it never covers the cards' borders.
  column->setContentsMargins(0, 0, compact ? 10 : 12, 0);
  const int gap = compact ? 8 : 12;
  column->setSpacing(gap);
  m_header = new ProductHistoryHeader(product, compact, copy);
  column->addWidget(m_header);
  m_topics = new ProductReturnTopicMatrix(data.topics, compact, now);
  column->addWidget(m_topics);

  // With no entries the value and round lists stay empty; with entries `m_empty` stays null.
  if (data.entries.isEmpty()) {
    m_empty = new InlineEmptyState(
        delmora::icon::historyOutlined.toString(),
        u"Ainda nao existe historico de alteracao detalhada para este produto."_s);
    column->addWidget(m_empty);
  } else {
    // Both rows below walk this one list, so the chips at the same index in `m_initial` and
    // `m_current` belong to the same field.
    const QList<ProductHistoryFieldState> states = productHistoryFieldStates(data.entries);
    // Fills `chips` as it builds the row. Capturing by reference is fine because it is called only
    // within this constructor.
    const auto valuesRow = [&](bool current, QList<ProductHistoryValue*>& chips) {
      auto* holder = new QWidget;
      auto* wrap = new WrapLayout(compact ? 6 : 8, compact ? 6 : 8, holder);
      wrap->setContentsMargins(0, 0, 0, 0);
      for (const ProductHistoryFieldState& state : states) {
        auto* chip =
            new ProductHistoryValue(productFieldLabel(state.field),
                                    current ? state.current : state.initial, current, compact);
        chips << chip;
        wrap->addWidget(chip);
      }
      return holder;
    };
    column->addWidget(sectionHeading(u"Como estava no começo"_s));
    column->addWidget(valuesRow(false, m_initial));
    column->addWidget(sectionHeading(u"Hoje"_s));
    column->addWidget(valuesRow(true, m_current));
    column->addWidget(sectionHeading(u"Tudo que mudou"_s));
    for (const ProductHistoryRound& round : productHistoryRounds(data.entries)) {
      auto* card = new ProductHistoryRoundCard(round, compact);
      m_rounds << card;
      column->addWidget(card);
    }
  }
  // Takes the spare height, so a short history stays at the top with its parts unstretched.
  column->addStretch(1);
  setWidget(inner);
  // Has to follow `setWidget`, which turns the widget's background fill on.
  inner->setAutoFillBackground(false);  // the dialog's colour shows through
  viewport()->setAutoFillBackground(false);
}

ProductHistoryLoaderView::ProductHistoryLoaderView(ProductHistoryLoaderModel& model, bool compact,
                                                   std::function<QDateTime()> now, QWidget* parent)
    : ScreenView(parent), m_model(model), m_compact(compact), m_now(std::move(now)) {
  setObjectName(u"productHistoryLoader"_s);
  m_column = new QVBoxLayout(this);
  m_column->setContentsMargins(0, 0, 0, 0);
  m_column->setSpacing(0);
  m_spinner = new InlineLoadingState(u"Carregando historico do produto"_s,
                                     InlineLoadingLook::spinner(36, 4));
  m_column->addWidget(m_spinner, 1, Qt::AlignCenter);
  m_failure = new InlineErrorState(InlineErrorLook::Quiet, delmora::icon::errorOutline.toString(),
                                   u"Nao foi possivel carregar o historico do produto."_s);
  m_column->addWidget(m_failure, 0, Qt::AlignTop);
  // Given this view as parent but not added to the column, so it takes no room from the content.
  m_refreshSpinner = new InlineLoadingState(
      u"Atualizando"_s,
      InlineLoadingLook::spinner(18, 2, [](const QWidget* w) { return paletteAt(w).info; }), this);
  // The signal tells only of later changes, so the state the model has now is drawn by the direct
  // call after it.
  renderOn(&m_model, &StatePart::changed);
  render();
}

// `isHidden` reads the widget's own flag, so the answer holds even before the dialog is on screen,
// when `isVisible` would be false.
bool ProductHistoryLoaderView::showsSpinner() const {
  return !m_spinner->isHidden();
}

bool ProductHistoryLoaderView::showsRefreshSpinner() const {
  return !m_refreshSpinner->isHidden();
}

InlineErrorState* ProductHistoryLoaderView::failure() const {
  return m_failure->isHidden() ? nullptr : m_failure;
}

// Order matters when the content is replaced: the old scroll position is read before the swap and
// set by a queued call afterwards. That call is bound to the new content, so it is dropped if the
// content is deleted first, and the scroll bar clamps a position beyond a shorter history.
void ProductHistoryLoaderView::render() {
  const bool loading = m_model.loading();
  // An error counts as failure only when there is no data: if a reload fails while earlier data is
  // held, the history stays up.
  const bool failed = !loading && !m_model.data() && m_model.error();
  m_spinner->setVisible(loading);
  m_failure->setVisible(failed);
  const bool showContent = !loading && !failed;
  // The null test is needed besides the version, as `m_shownVersion` starts at 0 and could match
  // the model's before anything was built. A change that leaves the version alone, such as a fetch
  // starting, keeps the content.
  if (showContent && (!m_content || m_shownVersion != m_model.dataVersion())) {
    auto* fresh = new ProductHistoryContent(
        m_model.product(), m_compact, m_model.data().value_or(ProductHistoryData{}),
        m_now ? m_now() : QDateTime::currentDateTime(),
        [model = &m_model](const QString& label, const QString& value) {
          // Holds the model, not this view, so the model has to outlive the content.
          model->copyProductInfo(label, value);
        });
    // The new content takes the old one's place and scroll position, so a reload every few
    // seconds does not send the reader back to the top.
    const int scrolled = m_content ? m_content->verticalScrollBar()->value() : 0;
    if (m_content) {
      // The layout hands back the old content's item, which is ours to free.
      delete m_column->replaceWidget(m_content, fresh);
      m_content->deleteLater();
      // Deletion waits for the event loop, and until then the old content is still a child of this
      // view, so it is hidden at once.
      m_content->hide();
    } else {
      m_column->addWidget(fresh, 1);
    }
    m_content = fresh;
    m_shownVersion = m_model.dataVersion();
    // Once the new content is laid out and its scroll range known.
    QMetaObject::invokeMethod(
        fresh, [fresh, scrolled] { fresh->verticalScrollBar()->setValue(scrolled); },
        Qt::QueuedConnection);
  }
  // Content that should not show is hidden, not deleted, and can return without a rebuild if the
  // version is unchanged.
  if (m_content) m_content->setVisible(showContent);
  m_refreshSpinner->setVisible(showContent && m_model.fetching());
  placeRefreshSpinner();
}

void ProductHistoryLoaderView::resizeEvent(QResizeEvent* event) {
  ScreenView::resizeEvent(event);
  placeRefreshSpinner();
}

// In a view 700 wide, a spinner 100 wide goes to x = 700 - 100 - 28 = 572 and y = 28 - 6 = 22.
void ProductHistoryLoaderView::placeRefreshSpinner() {
  // Inside the header's corner, clear of the content's scroll bar.
  m_refreshSpinner->move(width() - m_refreshSpinner->width() - kRefreshSpinnerInset,
                         kRefreshSpinnerInset - 6);
  // Content built later is stacked above its older siblings, so the spinner has to be raised again
  // after each swap.
  m_refreshSpinner->raise();
}
