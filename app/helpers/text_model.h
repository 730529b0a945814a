#pragma once

#include <QObject>
#include <QString>

// An editable text bound to one input field: the state writes it when it loads data and reads
// it when it builds a request; the bound field reports the operator's edits with their cursor.
class TextModel final : public QObject {
  Q_OBJECT
 public:
  // Who changed the text: the program (cursor moved to the end) or the bound field.
  enum class Origin { Program, Edit };
  Q_ENUM(Origin)

  explicit TextModel(QString initial = {}, QObject* parent = nullptr);

  const QString& text() const { return m_text; }
  int cursor() const { return m_cursor; }

  // A programmatic change: the cursor collapses at the end of the new text.
  void setText(QString text);
  // An edit from the bound field, with the field's cursor (clamped to the text).
  void edit(QString text, int cursor);

 signals:
  void changed(TextModel::Origin origin);

 private:
  QString m_text;
  int m_cursor = 0;
};
