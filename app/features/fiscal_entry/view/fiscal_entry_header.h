#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class SwitchLayout;
class WrapLayout;

namespace delmora {
class DButton;
}

// The work running, each shown busy on its button.
struct FiscalEntryHeaderInput {
  bool loading = false;
  bool syncing = false;
  bool uploadingXml = false;
  bool launchingXml = false;
};

// The screen's title and its five screen-wide actions, each with its own busy label. Title and
// buttons share a row from 760 wide, the title taking a third; narrower, the title stands over
// the buttons. It calls no service: the actions are its owner's.
class FiscalEntryHeader final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FiscalEntryHeader)
 public:
  using Action = std::function<QCoro::Task<>()>;
  struct Actions {
    Action refresh, syncClassified, uploadXml, launchXml, help;
  };

  explicit FiscalEntryHeader(Actions actions, QWidget* parent = nullptr);

  void render(const FiscalEntryHeaderInput& input);
  bool titleBesideButtons() const;

  delmora::DButton& syncButton() const { return *m_sync; }
  delmora::DButton& uploadButton() const { return *m_upload; }
  delmora::DButton& launchButton() const { return *m_launch; }
  delmora::DButton& refreshButton() const { return *m_refresh; }
  delmora::DButton& helpButton() const { return *m_help; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  SwitchLayout* m_row;
  WrapLayout* m_flow;
  Qt::Alignment m_alignment = Qt::AlignTop;
  delmora::DButton* m_sync;
  delmora::DButton* m_upload;
  delmora::DButton* m_launch;
  delmora::DButton* m_refresh;
  delmora::DButton* m_help;
};
