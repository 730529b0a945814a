#pragma once

#include <QString>
#include <QWidget>

class ExpandableCard;
class IcmsCfopRulesEditor;
class IcmsCstCsosnMappingsEditor;
class TextModel;

// The "CFOP do ICMS" card, open when first shown: the CFOP rules editor over the CST/CSOSN
// equivalence editor, both on the settings' texts, and the note on how the backend uses them.
// Closing it keeps the editors' rows, typing and scroll.
class FiscalRulesCard final : public QWidget {
  Q_OBJECT
 public:
  FiscalRulesCard(TextModel& cfopRules, TextModel& cstCsosnMappings, QWidget* parent = nullptr);
  ExpandableCard& expandable() const { return *m_card; }
  IcmsCfopRulesEditor& cfopRulesEditor() const { return *m_cfopRules; }
  IcmsCstCsosnMappingsEditor& mappingsEditor() const { return *m_mappings; }

 private:
  ExpandableCard* m_card;
  IcmsCfopRulesEditor* m_cfopRules;
  IcmsCstCsosnMappingsEditor* m_mappings;
};
