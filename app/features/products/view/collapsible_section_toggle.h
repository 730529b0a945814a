#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace delmora {
class DButton;
}

// The outlined brand-coloured button that opens and closes a section of the products screen:
// "Ocultar <label>" under an upward chevron while the section is open, "Mostrar <label>" under
// the section's own icon while it is closed. Whether the section is open is its owner's; the
// owner renders the toggle again with the new value.
class CollapsibleSectionToggle final : public QWidget {
  Q_OBJECT
 public:
  CollapsibleSectionToggle(bool expanded, QString icon, QString label,
                           std::function<void()> operation, QWidget* parent = nullptr);

  void setExpanded(bool expanded);
  delmora::DButton& button() const { return *m_button; }

 protected:
  bool event(QEvent* event) override;

 private:
  QString m_icon, m_label;
  delmora::DButton* m_button;
};
