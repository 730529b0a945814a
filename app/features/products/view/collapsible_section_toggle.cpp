/*
 * Wraps one outlined button whose icon and label follow an open or closed flag that is passed in
 * and not stored here. A click runs the owner's operation and changes nothing in the look by
 * itself; that waits for setExpanded with the new value. The brand colour is set by hand on the
 * button, so event has to read it again when the theme changes.
 */
#include "app/features/products/view/collapsible_section_toggle.h"

#include <QHBoxLayout>

#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;

CollapsibleSectionToggle::CollapsibleSectionToggle(bool expanded, QString icon, QString label,
                                                   std::function<void()> operation, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon)), m_label(std::move(label)) {
  m_button = new delmora::DButton(QString(), delmora::DButtonVariant::Outlined, this);
  // A plain action: the toggle never turns busy.
  if (operation) m_button->setAction(std::move(operation));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(m_button);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_button->setForegroundColor(paletteAt(this).brand);
  setExpanded(expanded);
}

void CollapsibleSectionToggle::setExpanded(bool expanded) {
  // The view points into m_icon, which lives as long as the toggle.
  m_button->setIconName(expanded ? delmora::icon::keyboardArrowUpRounded : QStringView(m_icon));
  m_button->setLabel((expanded ? u"Ocultar "_s : u"Mostrar "_s) + m_label);
  m_button->updateGeometry();
}

bool CollapsibleSectionToggle::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event))
    m_button->setForegroundColor(paletteAt(this).brand);
  return QWidget::event(event);
}
