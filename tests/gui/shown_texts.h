#pragma once

#include <QAccessible>
#include <QLabel>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>

#include "app/features/products/view/product_history_header.h"
#include "app/shell/top_bar.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/elided_text.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/selection/delmora_selection.h"

// What a person reads on a window and what a screen reader can read of it, to hold one to the
// other.

// The texts a label, a painted text or a painted control shows under `root`, as a person reads
// them: markup dropped, blanks at the ends trimmed, empty ones left out.
inline QStringList shownTexts(const QWidget& root) {
  QStringList texts;
  const auto add = [&](const QString& text) {
    if (!text.trimmed().isEmpty()) texts << text.trimmed();
  };
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(root.window())) continue;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      const bool rich = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
      QTextDocument document;
      if (rich) document.setHtml(label->text());
      add(rich ? document.toPlainText() : label->text());
    } else if (auto* clamped = qobject_cast<ClampedText*>(widget)) {
      add(clamped->text());
    } else if (auto* elided = qobject_cast<ElidedText*>(widget)) {
      add(elided->text());
    } else if (auto* info = qobject_cast<CopyableProductInfo*>(widget)) {
      add(info->label());
      add(info->shownValue());
    } else if (auto* pill = qobject_cast<BrivexCountdownPill*>(widget)) {
      add(pill->mainLine());
      add(pill->secondLine());
    } else if (auto* bar = qobject_cast<TopBar*>(widget)) {
      add(bar->title());
      add(bar->subtitle());
    } else if (auto* button = qobject_cast<delmora::DButton*>(widget)) {
      add(button->label());
    } else if (auto* toggle = qobject_cast<delmora::DSwitchToggle*>(widget)) {
      add(toggle->title());
      add(toggle->subtitle());
    } else if (auto* dropdown = qobject_cast<delmora::DDropdown*>(widget)) {
      add(dropdown->currentLabel());
    } else if (auto* fieldLabel = qobject_cast<delmora::DFieldLabel*>(widget)) {
      add(fieldLabel->text());
    } else if (auto* themeLabel = qobject_cast<ThemeFieldLabel*>(widget)) {
      add(themeLabel->label());
    }
  }
  return texts;
}

// Every name, value, description and text of the nodes of the accessible tree under `root`.
inline QSet<QString> readTexts(QAccessibleInterface* root) {
  QSet<QString> read;
  QList<QAccessibleInterface*> left{root};
  while (!left.isEmpty()) {
    QAccessibleInterface* face = left.takeLast();
    if (!face || !face->isValid()) continue;
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
      read.insert(face->text(kind));
    if (QAccessibleTextInterface* text = face->textInterface())
      read.insert(text->text(0, text->characterCount()));
    for (int i = 0; i < face->childCount(); ++i) left << face->child(i);
  }
  read.remove(QString());
  return read;
}

// The texts of `shown` that no text of `read` holds.
inline QStringList unread(const QStringList& shown, const QSet<QString>& read) {
  QStringList missing;
  for (const QString& text : shown) {
    const bool found =
        read.contains(text) ||
        std::any_of(read.begin(), read.end(), [&](const QString& r) { return r.contains(text); });
    if (!found && !missing.contains(text)) missing << text;
  }
  return missing;
}
