/*
 * Holds what the settings screen edits: the general texts, the switches and one text per branch
 * and field. createTexts has to run before applyLoaded, which writes through the pointers it sets.
 * Branch texts are made on demand by branchText, whose change handler numbers every operator edit.
 * Those numbers steer the rest: syncBranchTexts leaves numbered fields alone, and
 * markBranchEditsSaved drops the numbers a save covered, after which the list may overwrite the
 * field again. branchesAsEdited lays the texts and switches over a copy of the branch list.
 */
#include "app/state/settings/settings_form.h"

#include <algorithm>

#include "app/helpers/json_read.h"
#include "app/state/settings/icms_texts.h"
#include "app/state/settings/number_setting_defaults.h"
#include "app/state/settings/settings_document.h"

using namespace Qt::StringLiterals;

SettingsForm::SettingsForm(QObject* parent) : StatePart(parent) {}

// The form is the parent and so the owner; the raw pointers kept elsewhere are never deleted by
// hand.
TextModel* SettingsForm::makeText(QString initial) {
  return new TextModel(std::move(initial), this);
}

void SettingsForm::createTexts(const QString& trelmoUser, const QString& trelmoPassword) {
  // Created in the order they are released in when the state goes (children die in order).
  m_webhook = makeText({});
  m_polling = makeText(QString::number(number_setting::kPollingMinutes));
  m_send0200Time1 = makeText(u"08:00"_s);
  m_send0200Time2 = makeText(u"18:00"_s);
  m_pricingInterval = makeText(QString::number(number_setting::kPricingIntervalMinutes));
  m_fiscalEntryInterval = makeText(QString::number(number_setting::kFiscalEntryIntervalMinutes));
  m_fiscalEntryPageSize = makeText(QString::number(number_setting::kFiscalEntryPageSize));
  m_icmsCfopRules = makeText(defaultIcmsCfopRulesText());
  m_icmsCstCsosnMappings = makeText(defaultIcmsCstCsosnMappingsText());
  m_lc224Inclusion = makeText({});
  m_lc224Exception = makeText({});
  m_pricingBaseUrl = makeText(defaultBrivexBaseUrl());
  m_pricingPriceCheckInterval =
      makeText(QString::number(number_setting::kPriceCheckIntervalMinutes));
  m_trelmoUser = makeText(trelmoUser);
  m_trelmoPassword = makeText(trelmoPassword);
}

void SettingsForm::setFlag(SettingFlag flag, bool value) {
  m_flags[std::size_t(flag)] = value;
  notify();
}

// Usable before createTexts too, when the default applies. Text that is not a whole number also
// gives 5, while numbers are held between one minute and one day: "0" gives 1 and "5000" gives
// 1440.
int SettingsForm::pollingMinutes() const {
  const qint64 minutes =
      m_polling
          ? json_read::parseWholeNumber(m_polling->text()).value_or(number_setting::kPollingMinutes)
          : number_setting::kPollingMinutes;
  // Clamped while still 64 bits wide, so the narrowing to int cannot overflow.
  return int(std::clamp<qint64>(minutes, 1, 1440));
}

TextModel& SettingsForm::branchText(BranchField field, const QString& branchId) {
  // A reference to the hash slot: a missing entry is inserted as null here and filled below, so
  // later calls return the same model.
  TextModel*& text = m_branchTexts[std::size_t(field)][branchId];
  if (!text) {
    text = makeText({});
    // The handler outlives this call, so it keeps its own copy of the branch id.
    connect(text, &TextModel::changed, this, [this, field, branchId](TextModel::Origin by) {
      // Changes of any other origin are not recorded as unsaved input.
      if (by == TextModel::Origin::Edit) noteBranchEdit(field, branchId);
    });
  }
  return *text;
}

void SettingsForm::noteBranchEdit(BranchField field, const QString& branchId) {
  // Has to be asked before the insert, which would make the answer true every time.
  const bool first = !hasUnsavedBranchEdits(branchId);
  // The counter is shared by all branches and fields and only grows. A repeated edit replaces the
  // field's earlier number, so the newest one counts.
  m_branchEdits[std::size_t(field)].insert(branchId, ++m_lastBranchEdit);
  // Keystrokes after the first change nothing the screens show.
  if (first) notify();
}

bool SettingsForm::hasUnsavedBranchEdits(const QString& branchId) const {
  return std::any_of(m_branchEdits.begin(), m_branchEdits.end(),
                     [&branchId](const auto& edits) { return edits.contains(branchId); });
}

// Forgets the edits numbered up to `mark` and keeps later ones. With one field last edited at 5
// and another at 4 and again at 7, a mark of 5 clears the first; the second holds 7 and stays
// unsaved.
void SettingsForm::markBranchEditsSaved(quint64 mark) {
  bool changedAny = false;
  for (auto& edits : m_branchEdits)
    changedAny |= edits.removeIf([mark](QHash<QString, quint64>::iterator edit) {
      return edit.value() <= mark;
    }) > 0;
  if (changedAny) notify();
}

void SettingsForm::setBranchEnabled(const QString& branchId, bool enabled) {
  // The screens see the switch through the branch list, which carries it.
  m_branchEnabled.insert(branchId, enabled);
}

void SettingsForm::syncBranchTexts(const QList<BranchConfig>& branches) {
  for (const BranchConfig& branch : branches) {
    // The switch follows the list on every sync, having no record of unsaved edits as the texts
    // do.
    m_branchEnabled.insert(branch.id, branch.enabled);
    for (std::size_t index = 0; index < kBranchFieldCount; ++index) {
      // The index doubles as the enum value, so BranchField must run from 0 without gaps up to
      // kBranchFieldCount.
      const auto field = BranchField(index);
      // What the operator typed and has not saved stays; the other texts follow the list.
      if (m_branchEdits[index].contains(branch.id)) continue;
      TextModel& textModel = branchText(field, branch.id);
      const QString& text = branchValue(branch, field);
      // A text that already says the same keeps its cursor.
      if (textModel.text() != text) textModel.setText(text);
    }
  }
}

QList<BranchConfig> SettingsForm::branchesAsEdited(const QList<BranchConfig>& branches) const {
  QList<BranchConfig> edited;
  edited.reserve(branches.size());
  for (const BranchConfig& branch : branches) {
    BranchConfig copy = branch;
    for (std::size_t index = 0; index < kBranchFieldCount; ++index) {
      const auto field = BranchField(index);
      const TextModel* textModel = m_branchTexts[index].value(branch.id);
      // A field whose text was never created keeps the value from the list.
      if (!textModel) continue;
      const QString text = textModel->text().trimmed();
      // Only the UF is put in capitals: " sp " becomes "SP".
      branchValue(copy, field) = field == BranchField::Uf ? text.toUpper() : text;
    }
    copy.enabled = m_branchEnabled.value(branch.id, branch.enabled);
    // The entry origin has no text here, so it comes from the list, normalised.
    copy.defaultEntryOrigin = normalizeEntryOriginText(branch.defaultEntryOrigin);
    copy.testCnpj.clear();
    edited.append(std::move(copy));
  }
  return edited;
}

void SettingsForm::applyLoaded(const LoadedSettings& loaded) {
  // Bypasses setFlag, which would notify for every switch while the form is still half filled; the
  // single notify at the end covers them all.
  const auto setFlagSilently = [this](SettingFlag flag, bool value) {
    m_flags[std::size_t(flag)] = value;
  };
  m_webhook->setText(loaded.webhookUrl);
  m_polling->setText(loaded.pollingMinutes);
  m_send0200Time1->setText(loaded.send0200Time1);
  m_send0200Time2->setText(loaded.send0200Time2);
  // Without a loaded text the editor keeps what it has, which at the start is the default from
  // createTexts.
  if (loaded.icmsCfopRulesText) m_icmsCfopRules->setText(*loaded.icmsCfopRulesText);
  if (loaded.icmsCstCsosnMappingsText)
    m_icmsCstCsosnMappings->setText(*loaded.icmsCstCsosnMappingsText);
  if (const auto& pricing = loaded.pricing) {
    setFlagSilently(SettingFlag::FiscalDocumentsEnabled, pricing->enabled);
    m_pricingBaseUrl->setText(pricing->baseUrl);
    m_pricingInterval->setText(pricing->intervalMinutes);
    m_pricingPriceCheckInterval->setText(pricing->priceCheckIntervalMinutes);
    setFlagSilently(SettingFlag::SkipFiscalDocumentsWithoutAccessKey,
                    pricing->skipFiscalDocumentsWithoutAccessKey);
    setFlagSilently(SettingFlag::ApplyReleasedProductPrices, pricing->applyReleasedProductPrices);
    setFlagSilently(SettingFlag::RequireProductPriceApproval, pricing->requireProductPriceApproval);
  }
  // These two are plain values, not optional ones, so every load writes them.
  setFlagSilently(SettingFlag::StoreInTrelmoManifestTables, loaded.storeInTrelmoManifestTables);
  setFlagSilently(SettingFlag::ApplyTaxCorrectionsToItems, loaded.applyTaxCorrectionsToItems);
  if (const auto& entry = loaded.fiscalEntry) {
    setFlagSilently(SettingFlag::FiscalEntryEnabled, entry->enabled);
    setFlagSilently(SettingFlag::FiscalEntryAutomaticMode, entry->automaticMode);
    m_fiscalEntryPageSize->setText(entry->pageSize);
    m_fiscalEntryInterval->setText(entry->intervalMinutes);
  }
  if (const auto& login = loaded.trelmo) {
    m_trelmoUser->setText(login->user);
    m_trelmoPassword->setText(login->password);
  }
  notify();
}
