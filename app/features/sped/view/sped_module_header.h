#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/features/sped/model/sped_replies.h"

class SectionTitle;
class StatusChip;
class SwitchLayout;
namespace delmora {
class DButton;
class DDropdown;
}  // namespace delmora

// What the header shows of the screen.
struct SpedModuleHeaderInput {
  QString title;
  QString subtitle;
  bool loading = false;
  bool consolidating = false;
  bool exporting = false;
  bool canConsolidate = false;
  bool canExport = false;
  QList<SpedCompanyRoot> roots;
  std::optional<QString> activeRoot;
};

struct SpedModuleHeaderActions {
  std::function<QCoro::Task<>()> refresh;
  std::function<QCoro::Task<>()> consolidate;
  std::function<QCoro::Task<>()> exportTxt;
  std::function<void(QString)> changeRoot;
  std::function<QCoro::Task<>()> openGuide;
};

// The SPED screen's header: the module's title beside the company-root selector (only with
// roots), the chip of the independent service, the link to the government portal's guide and
// the screen's three actions; side by side from 940 wide, the controls under the title below.
class SpedModuleHeader final : public QWidget {
  Q_OBJECT
 public:
  explicit SpedModuleHeader(SpedModuleHeaderActions actions, QWidget* parent = nullptr);
  void render(const SpedModuleHeaderInput& input);

  delmora::DDropdown& rootSelector() const { return *m_roots; }
  delmora::DButton& guideButton() const { return *m_guide; }
  delmora::DButton& refreshButton() const { return *m_refresh; }
  delmora::DButton& consolidateButton() const { return *m_consolidate; }
  delmora::DButton& exportButton() const { return *m_export; }
  bool isSideBySide() const;
  // The width the title and controls are laid out in.
  int sidesWidth() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SwitchLayout* m_sides;
  QWidget* m_controls;
  SectionTitle* m_title;
  delmora::DDropdown* m_roots;
  StatusChip* m_engineChip;
  delmora::DButton* m_guide;
  delmora::DButton* m_refresh;
  delmora::DButton* m_consolidate;
  delmora::DButton* m_export;
};
