#pragma once

#include <QLineEdit>
#include <QList>
#include <QString>
#include <functional>

#include "gallery/src/buttons/delmora_buttons.h"

class TextModel;
class ThemedLabel;
namespace delmora {
class DDropdown;
struct DDropdownItem;
}  // namespace delmora

// The small fields the ICMS editors' rows are made of, 30 high, in the palette's colours.

// A one-line field bound to a row's text: filled with the surface colour (the disabled fill
// while disabled), outlined in the border colour and in the primary colour while focused, small
// bold text. A disabled field takes no focus.
class CompactTextField final : public QLineEdit {
  Q_OBJECT
 public:
  struct Spec {
    QString accessibleName;
    QString hint;
    int maxLength = 160;
    bool digitsOnly = false;
  };
  CompactTextField(TextModel& text, Spec spec, QWidget* parent = nullptr);
  void setFieldEnabled(bool enabled);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyLook();
};

// A dense drop-down 30 high over the whole width it is given; disabled, it does not open.
delmora::DDropdown* makeCompactDropdown(const QString& accessibleName,
                                        QList<delmora::DDropdownItem> items, QWidget* parent);

// A read-only box 30 high: the profile's label, ": " and its codes, on one line cut short.
class CstProfileSummary final : public QWidget {
  Q_OBJECT
 public:
  explicit CstProfileSummary(QWidget* parent = nullptr);
  void setSummary(const QString& profile, const QStringList& codes);
  const QString& text() const { return m_text; }
  QSize sizeHint() const override { return {160, 30}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_text;
};

// A 30 by 30 icon button with an 18 px icon, its tooltip also its name; without an action it is
// drawn in the disabled colour and takes no focus.
class CompactIconButton final : public delmora::DSquareIconButton {
  Q_OBJECT
 public:
  CompactIconButton(QStringView icon, const QString& tooltip, QWidget* parent = nullptr);
  // The action while `enabled`, none otherwise.
  void setEnabledAction(bool enabled, std::function<void()> action);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A table's header line, 26 high: small bold labels in the secondary text colour, 6 apart, each
// at its width; a column without one takes the rest.
struct CompactTableColumn {
  QString label;
  int width = 0;  // 0: the rest
};
QWidget* makeCompactTableHeader(const QList<CompactTableColumn>& columns, QWidget* parent);

// The row's number from 1, bold, in the muted text colour.
ThemedLabel* makeRowPosition(QWidget* parent);

// Places widgets side by side in `line`, `gap` apart, each at its width (0: an equal share of
// the rest), vertically centred; hidden widgets take no room.
struct LinePiece {
  QWidget* widget;
  int width = 0;
};
void placeLine(const QList<LinePiece>& pieces, const QRect& line, int gap);
