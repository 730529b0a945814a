/*
 * Shows either a line saying the block is valid or a heading with one box per critique. Both parts
 * are built once in the constructor, and render switches between them and words the heading by
 * whether a critique blocks. The boxes are rebuilt only when the critiques differ from those last
 * shown, and they are found again through their object name, not through a list of pointers.
 */
#include "app/features/sped/view/sped_critiques_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/sped/model/sped_critique_texts.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// Compares position by position, so the same critiques in another order count as a change. A
// further field drawn by critiqueBox must be compared here too, or a change in it alone would
// leave the old box standing.
bool sameCritiques(const QList<SpedCritique>& a, const QList<SpedCritique>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].severity != b[i].severity || a[i].message != b[i].message ||
        a[i].howToFix != b[i].howToFix)
      return false;
  return true;
}

// Returned without a parent; the layout it is added to gives it one.
ThemedLabel* selectableWrapped(const QString& text, TextLookOf look) {
  auto* label = new ThemedLabel(text, std::move(look));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// Builds a box that is never updated afterwards: a changed critique gets a new one. The caller
// must add it to a layout, which gives it its parent.
QWidget* critiqueBox(const SpedCritique& critique) {
  // Captured by value in the looks below, since they are called long after this function has
  // returned.
  const QColor color = toneColor(critiqueSeverityTone(critique.severity), nullptr);
  auto* box = new TintedBox([color](const QWidget*) {
    return BoxLook{withOpacity(color, 0.08), withOpacity(color, 0.34), 8};
  });
  // boxes() finds the boxes by this name, so the two must match; otherwise render would not delete
  // the old boxes and would add new ones below them.
  box->setObjectName(u"spedCritique"_s);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(10);
  row->addWidget(new ThemedIcon(icon::warningRounded.toString(), 20,
                                [color](const QWidget*) { return color; }),
                 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(6);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  auto* title = selectableWrapped(critiqueTitle(critique), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).textPrimary};
  });
  title->setObjectName(u"spedCritiqueTitle"_s);
  titleRow->addWidget(title, 1);
  titleRow->addWidget(new StatusChip(critiqueSeverityLabel(critique.severity),
                                     critiqueSeverityTone(critique.severity)),
                      0, Qt::AlignTop);
  column->addLayout(titleRow);
  auto* message = selectableWrapped(critique.message, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  });
  message->setObjectName(u"spedCritiqueMessage"_s);
  column->addWidget(message);
  auto* fix = selectableWrapped(u"Como resolver: "_s + critique.howToFix, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(700), paletteAt(w).textPrimary};
  });
  fix->setObjectName(u"spedCritiqueFix"_s);
  column->addWidget(fix);
  row->addLayout(column, 1);
  // The box takes the title's text as its name, so a screen reader can tell the boxes apart.
  box->setAccessibleName(title->text());
  return box;
}

}  // namespace

SpedCritiquesPanel::SpedCritiquesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(u"spedCritiquesPanel"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  m_valid = new QWidget;
  m_valid->setObjectName(u"spedBlockValidated"_s);
  auto* validRow = new QHBoxLayout(m_valid);
  validRow->setContentsMargins(0, 0, 0, 0);
  validRow->setSpacing(8);
  const auto blue = [](const QWidget* w) { return toneColor(Tone::FixedBlue, w); };
  validRow->addWidget(new ThemedIcon(icon::check.toString(), 20, blue));
  validRow->addWidget(
      new ThemedLabel(
          u"Bloco validado"_s,
          [](const QWidget* w) {
            return TextLook{Theme::of(w).text.bodyMedium.font(800), toneColor(Tone::FixedBlue, w)};
          }),
      1);
  m_valid->setAccessibleName(u"Bloco validado"_s);
  column->addWidget(m_valid);

  m_title = new SectionTitle(icon::reportProblemOutlined.toString(), QString(), QString());
  column->addWidget(m_title);
  // The boxes get a holder of their own, so they can be hidden together and searched for without
  // meeting the panel's other children.
  m_boxHolder = new QWidget;
  m_boxColumn = new QVBoxLayout(m_boxHolder);
  m_boxColumn->setContentsMargins(0, 0, 0, 0);
  m_boxColumn->setSpacing(8);
  column->addWidget(m_boxHolder);
}

// Three outcomes: no critiques shows the valid line, critiques with a blocking one show
// "Criticas", and others show "Avisos". Two critiques of which none blocks therefore give "Avisos"
// over two boxes.
void SpedCritiquesPanel::render(const SpedBlock& block) {
  const bool none = block.critiques.isEmpty();
  m_valid->setVisible(none);
  m_title->setVisible(!none);
  m_boxHolder->setVisible(!none);
  const bool blocking = block.blockingCritiques() != 0;
  m_title->setTitle(blocking ? u"Criticas"_s : u"Avisos"_s);
  m_title->setSubtitle(blocking ? u"Pontos que impedem o bloco de ficar pronto."_s
                                : u"Pontos que nao impedem a geracao do arquivo."_s);
  // Leaving equal boxes in place keeps text the user has selected in them. The heading and
  // visibility are set before this return, so they follow every call.
  if (sameCritiques(m_shown, block.critiques)) return;
  m_shown = block.critiques;
  // boxes() returns its own list, so deleting while looping does not disturb it. The deletion is
  // immediate, which takes the old boxes out of the layout before the new ones are added.
  for (QWidget* box : boxes()) delete box;
  for (const SpedCritique& critique : m_shown) m_boxColumn->addWidget(critiqueBox(critique));
}

bool SpedCritiquesPanel::showsValidLine() const {
  return !m_valid->isHidden();
}

QString SpedCritiquesPanel::heading() const {
  // Returns the heading's text even while the valid line is shown in its place.
  return m_title->title();
}

QList<QWidget*> SpedCritiquesPanel::boxes() const {
  // The layout makes the boxes direct children of the holder, so the search does not need to go
  // into their contents.
  return m_boxHolder->findChildren<QWidget*>(u"spedCritique"_s, Qt::FindDirectChildrenOnly);
}
