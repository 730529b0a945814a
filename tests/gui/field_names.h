#pragma once

#include <QAccessible>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <utility>

#include "app/widgets/app_inputs.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/selection/dropdown_parts.h"

// Every labelled field under `root` as a reader finds it: the label shown above it and the name
// its editor (a text field's editor, a drop-down's field) reads, in the order they were built.
inline QList<std::pair<QString, QString>> shownLabelsAndReadNames(const QWidget& root) {
  QList<std::pair<QString, QString>> fields;
  const auto readName = [](QWidget* editor) {
    QAccessibleInterface* face = editor ? QAccessible::queryAccessibleInterface(editor) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
  };
  for (QWidget* child : root.findChildren<QWidget*>()) {
    if (auto* text = qobject_cast<AppTextInput*>(child)) {
      QWidget* editor = text->lineEdit() ? static_cast<QWidget*>(text->lineEdit())
                                         : static_cast<QWidget*>(text->plainTextEdit());
      if (!text->label()->label().isEmpty())
        fields.append({text->label()->label(), readName(editor)});
    } else if (auto* dropdown = qobject_cast<AppDropdown*>(child)) {
      if (!dropdown->label()->label().isEmpty())
        fields.append({dropdown->label()->label(), readName(dropdown->dropdown()->field())});
    }
  }
  return fields;
}

// The labels of `fields`, and the pairs whose name is not their label.
inline QStringList labelsOf(const QList<std::pair<QString, QString>>& fields) {
  QStringList labels;
  for (const auto& [label, name] : fields) labels << label;
  return labels;
}

inline QStringList misnamed(const QList<std::pair<QString, QString>>& fields) {
  QStringList wrong;
  for (const auto& [label, name] : fields)
    if (name != label) wrong << label + QStringLiteral(" reads as '") + name + u'\'';
  return wrong;
}
