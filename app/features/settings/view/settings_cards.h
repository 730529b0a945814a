#pragma once

#include <QString>
#include <QWidget>

class IcmsCfopRulesEditor;
class IcmsCstCsosnMappingsEditor;
class TextModel;

// A card of the settings not built yet: its title and subtitle, where it will stand.
QWidget* makeSettingsCardPlaceholder(const QString& icon, const QString& title,
                                     const QString& subtitle, QWidget* parent = nullptr);

// The "CFOP do ICMS" card: the CFOP rules editor over the CST/CSOSN equivalence editor, both on
// the settings' texts, and the note on how the backend uses them.
class FiscalRulesCard final : public QWidget {
  Q_OBJECT
 public:
  FiscalRulesCard(TextModel& cfopRules, TextModel& cstCsosnMappings, QWidget* parent = nullptr);
  IcmsCfopRulesEditor& cfopRulesEditor() const { return *m_cfopRules; }
  IcmsCstCsosnMappingsEditor& mappingsEditor() const { return *m_mappings; }

 private:
  IcmsCfopRulesEditor* m_cfopRules;
  IcmsCstCsosnMappingsEditor* m_mappings;
};
