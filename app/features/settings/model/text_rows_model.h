#pragma once

#include <QString>
#include <optional>

#include "app/features/common/screen_model.h"

class TextModel;

// An editor whose rows are read from one of the settings' texts and written back into it whole
// on every change. The text last read or written tells the editor's own writes from outside ones
// (a settings load), and only those read the rows again.
class TextRowsModel : public ScreenModel {
  Q_OBJECT
 public:
  // Set when the text could not be read; there are no rows then.
  const std::optional<QString>& loadError() const { return m_loadError; }
  // Moves whenever the rows themselves are replaced, added or removed.
  quint64 rowsVersion() const { return m_rowsVersion; }
  // Reads the rows again when the text changed from outside; whether it did.
  bool reloadIfChangedOutside();

 protected:
  TextRowsModel(TextModel& text, QObject* parent);
  // Drops the rows and reads them from the text, setting or clearing the load error.
  void loadFromText();
  // The rows as text, written into the settings.
  void writeText(const QString& text);
  void rowsMoved() { ++m_rowsVersion; }
  void clearLoadError() { m_loadError.reset(); }

 private:
  // Drops every row, then reads them; the reader's message when the text cannot be read.
  virtual std::optional<QString> readRows(const QString& text) = 0;

  TextModel& m_text;
  std::optional<QString> m_loadError;
  QString m_lastText;
  quint64 m_rowsVersion = 0;
};
