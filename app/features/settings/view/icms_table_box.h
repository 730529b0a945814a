#pragma once

#include <QWidget>
#include <functional>

class QVBoxLayout;
class ThemedLabel;
class CompactIconButton;

// The bordered box of an ICMS editor's table: its header line only while the box is wide enough
// for the rows to stand on one line, then the rows one below the other.
class IcmsTableBox final : public QWidget {
  Q_OBJECT
 public:
  IcmsTableBox(std::function<bool(int rowWidth)> wideAt, QWidget* header, QWidget* parent);
  void addRow(QWidget* row);
  QWidget& header() const { return *m_header; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<bool(int)> m_wideAt;
  QWidget* m_header;
  QVBoxLayout* m_rows;
};

// The editors' shared pieces: the header line (title, the count in muted text, the buttons at
// its end; the count label is returned) and the hint under the table.
ThemedLabel* makeEditorHeader(const QString& title, QWidget* buttons, QVBoxLayout& column,
                              QWidget* parent);
ThemedLabel* makeEditorHint(const QString& text, QWidget* parent);
