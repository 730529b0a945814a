#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class AppTextInput;
class SwitchLayout;
class TextModel;
namespace delmora {
class DButton;
class DSwitchToggle;
}  // namespace delmora

// The three cards of the "Rotinas" tab.

// The settings' texts "Rotina geral" edits in place.
struct RoutineCardTexts {
  TextModel& send0200Time1;
  TextModel& send0200Time2;
  TextModel& pollingMinutes;
  TextModel& fiscalEntryIntervalMinutes;
  TextModel& fiscalEntryPageSize;
};

// What its buttons and switches call.
struct RoutineCardActions {
  std::function<QCoro::Task<>()> checkReturns;
  std::function<QCoro::Task<>()> sendProducts;
  std::function<void(bool on)> setApplyTaxCorrections;
  std::function<void(bool on)> setFiscalEntry;
  std::function<void(bool on)> setAutomaticMode;
};

// What it shows: the login's state, the commands running and the switches.
struct RoutineCardInput {
  bool trelmoValidated = false;
  bool checkingReturns = false;
  bool sendingProducts = false;
  bool brivexBusy = false;
  bool applyTaxCorrections = false;
  bool fiscalEntry = false;
  bool automaticMode = false;
};

// "Rotina geral": the product send times, the returns interval and their two commands, the tax
// correction switch, and the fiscal entry's switches, interval and page size.
class RoutineCard final : public QWidget {
  Q_OBJECT
 public:
  RoutineCard(RoutineCardTexts texts, RoutineCardActions actions, QWidget* parent = nullptr);
  void render(const RoutineCardInput& input);

  SwitchLayout& timesRow() const { return *m_timesRow; }
  AppTextInput& time1() const { return *m_time1; }
  delmora::DButton& checkReturnsButton() const { return *m_checkReturns; }
  delmora::DButton& sendProductsButton() const { return *m_sendProducts; }
  delmora::DSwitchToggle& taxCorrectionsSwitch() const { return *m_taxCorrections; }
  delmora::DSwitchToggle& fiscalEntrySwitch() const { return *m_fiscalEntry; }
  delmora::DSwitchToggle& automaticSwitch() const { return *m_automatic; }

 private:
  SwitchLayout* m_timesRow;
  AppTextInput* m_time1;
  delmora::DButton* m_checkReturns;
  delmora::DButton* m_sendProducts;
  delmora::DSwitchToggle* m_taxCorrections;
  delmora::DSwitchToggle* m_fiscalEntry;
  delmora::DSwitchToggle* m_automatic;
};

// What the "Pricing" card's switches call.
struct PricingCardActions {
  std::function<void(bool on)> setApplyPrices;
  std::function<void(bool on)> setRequireApproval;
};

// What its switches show.
struct PricingCardInput {
  bool applyPrices = false;
  bool requireApproval = false;
};

// "Pricing": whether released prices are applied, whether they wait for approval, and how often
// they are checked (`checkInterval`, edited in place).
class PricingCard final : public QWidget {
  Q_OBJECT
 public:
  PricingCard(TextModel& checkInterval, PricingCardActions actions, QWidget* parent = nullptr);
  void render(const PricingCardInput& input);

  delmora::DSwitchToggle& applyPricesSwitch() const { return *m_applyPrices; }
  delmora::DSwitchToggle& approvalSwitch() const { return *m_approval; }

 private:
  delmora::DSwitchToggle* m_applyPrices;
  delmora::DSwitchToggle* m_approval;
};

// The settings' texts the documents card edits in place.
struct DocumentsCardTexts {
  TextModel& baseUrl;
  TextModel& intervalMinutes;
};

// What its buttons and switches call.
struct DocumentsCardActions {
  std::function<QCoro::Task<>()> sendDocuments;
  std::function<QCoro::Task<>()> sendFullLoad;
  std::function<QCoro::Task<>()> resendPeriod;
  std::function<void(bool on)> setEnabled;
  std::function<void(bool on)> setSkipWithoutKey;
  std::function<void(bool on)> setStoreForManifestation;
};

// What it shows: the login's state, the sends running and the switches.
struct DocumentsCardInput {
  bool trelmoValidated = false;
  bool sendingDocuments = false;
  bool sendingFullLoad = false;
  bool resendingPeriod = false;
  bool enabled = false;
  bool skipWithoutKey = false;
  bool storeForManifestation = false;
};

// "Documentos Fiscais - Entradas e saídas": the documents cycle's switch, address and interval,
// its three sends, and the documents' two switches.
class DocumentsCard final : public QWidget {
  Q_OBJECT
 public:
  DocumentsCard(DocumentsCardTexts texts, DocumentsCardActions actions, QWidget* parent = nullptr);
  void render(const DocumentsCardInput& input);

  delmora::DSwitchToggle& enabledSwitch() const { return *m_enabled; }
  delmora::DSwitchToggle& skipWithoutKeySwitch() const { return *m_skipWithoutKey; }
  delmora::DSwitchToggle& manifestTablesSwitch() const { return *m_manifestTables; }
  delmora::DButton& sendDocumentsButton() const { return *m_sendDocuments; }
  delmora::DButton& fullLoadButton() const { return *m_fullLoad; }
  delmora::DButton& resendPeriodButton() const { return *m_resendPeriod; }

 private:
  delmora::DSwitchToggle* m_enabled;
  delmora::DSwitchToggle* m_skipWithoutKey;
  delmora::DSwitchToggle* m_manifestTables;
  delmora::DButton* m_sendDocuments;
  delmora::DButton* m_fullLoad;
  delmora::DButton* m_resendPeriod;
};
