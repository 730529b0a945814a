#pragma once

#include <QWidget>

#include "app/features/settings/view/settings_view_inputs.h"

class AppTextInput;
class SwitchLayout;
namespace delmora {
class DButton;
class DSwitchToggle;
}  // namespace delmora

// The three cards of the "Rotinas" tab.

// "Rotina geral": the product send times, the returns interval and their two commands, the tax
// correction switch, and the fiscal entry's switches, interval and page size.
class RoutineCard final : public QWidget {
  Q_OBJECT
 public:
  explicit RoutineCard(const SettingsViewInputs& inputs, QWidget* parent = nullptr);
  void render();

  SwitchLayout& timesRow() const { return *m_timesRow; }
  AppTextInput& time1() const { return *m_time1; }
  delmora::DButton& checkReturnsButton() const { return *m_checkReturns; }
  delmora::DButton& sendProductsButton() const { return *m_sendProducts; }
  delmora::DSwitchToggle& taxCorrectionsSwitch() const { return *m_taxCorrections; }
  delmora::DSwitchToggle& fiscalEntrySwitch() const { return *m_fiscalEntry; }
  delmora::DSwitchToggle& automaticSwitch() const { return *m_automatic; }

 private:
  const SettingsViewInputs& m_inputs;
  SwitchLayout* m_timesRow;
  AppTextInput* m_time1;
  delmora::DButton* m_checkReturns;
  delmora::DButton* m_sendProducts;
  delmora::DSwitchToggle* m_taxCorrections;
  delmora::DSwitchToggle* m_fiscalEntry;
  delmora::DSwitchToggle* m_automatic;
};

// "Pricing": whether released prices are applied, whether they wait for approval, and how often
// they are checked.
class PricingCard final : public QWidget {
  Q_OBJECT
 public:
  explicit PricingCard(const SettingsViewInputs& inputs, QWidget* parent = nullptr);
  void render();

  delmora::DSwitchToggle& applyPricesSwitch() const { return *m_applyPrices; }
  delmora::DSwitchToggle& approvalSwitch() const { return *m_approval; }

 private:
  const SettingsViewInputs& m_inputs;
  delmora::DSwitchToggle* m_applyPrices;
  delmora::DSwitchToggle* m_approval;
};

// "Documentos Fiscais - Entradas e saídas": the documents cycle's switch, address and interval,
// its three sends, and the documents' two switches.
class DocumentsCard final : public QWidget {
  Q_OBJECT
 public:
  explicit DocumentsCard(const SettingsViewInputs& inputs, QWidget* parent = nullptr);
  void render();

  delmora::DSwitchToggle& enabledSwitch() const { return *m_enabled; }
  delmora::DSwitchToggle& skipWithoutKeySwitch() const { return *m_skipWithoutKey; }
  delmora::DSwitchToggle& manifestTablesSwitch() const { return *m_manifestTables; }
  delmora::DButton& sendDocumentsButton() const { return *m_sendDocuments; }
  delmora::DButton& fullLoadButton() const { return *m_fullLoad; }
  delmora::DButton& resendPeriodButton() const { return *m_resendPeriod; }

 private:
  const SettingsViewInputs& m_inputs;
  delmora::DSwitchToggle* m_enabled;
  delmora::DSwitchToggle* m_skipWithoutKey;
  delmora::DSwitchToggle* m_manifestTables;
  delmora::DButton* m_sendDocuments;
  delmora::DButton* m_fullLoad;
  delmora::DButton* m_resendPeriod;
};

// The switch of `flag`, calling the state's setter.
delmora::DSwitchToggle* flagSwitch(const SettingsViewInputs& inputs, SettingFlag flag,
                                   const QString& title, const QString& subtitle,
                                   const QString& name);
