/*
 * Pins down the texts the audit list shows, by running tables of inputs through the display
 * functions and comparing the exact result. The functions differ on purpose in what they trim,
 * whether case matters and when they move on to a second key, and the tables hold the pairs that
 * tell these rules apart. Nothing is shared between the tests but a small entry builder, and each
 * table row prints its input when it fails.
 */
#include <gtest/gtest.h>

#include "app/features/products/model/audit_display.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Fills only what the display functions choose by. The new data defaults to an empty object, and a
// test that needs old data or values sets them on the returned entry.
AuditLogEntry entryOf(const QString& action, const QString& field, Json newData = Json::object()) {
  AuditLogEntry entry;
  entry.actionType = action;
  entry.fieldName = field;
  entry.newData = std::move(newData);
  return entry;
}

}  // namespace

// A known name is looked up trimmed and lower-cased, so " NCM " finds NCM and "Cod_Barra" finds
// the barcode label. A name that is not found only has its underscores turned into spaces.
TEST(ProductFieldLabel, NamesKnownFieldsInAnyCaseAndKeepsOthersWithSpaces) {
  const std::pair<QString, QString> cases[] = {
      {u" NCM "_s, u"NCM"_s},
      {u"cest"_s, u"CEST"_s},
      {u"ean"_s, u"EAN"_s},
      {u"Cod_Barra"_s, u"Codigo de barras"_s},
      {u"cbarra"_s, u"Codigo de barras"_s},
      {u"barcode"_s, u"Codigo de barras"_s},
      {u"nat_rec"_s, u"Natureza da receita"_s},
      {u"cod_natureza_receita"_s, u"Natureza da receita"_s},
      {u"calc_icms"_s, u"ICMS"_s},
      {u"id_calc_icms"_s, u"ICMS"_s},
      {u"id_figura"_s, u"PIS/COFINS"_s},
      {u"id_calc_pis_cofins"_s, u"PIS/COFINS"_s},
      {u"calc_pis_cofins"_s, u"PIS/COFINS"_s},
      {u"id_calc_ibs_cbs"_s, u"IBS/CBS"_s},
      {u"do_not_send"_s, u"Envio para Brivex"_s},
      {u"pis_cst_e"_s, u"PIS entrada"_s},
      {u"pis_cst_s"_s, u"PIS saida"_s},
      {u"cofins_cst_e"_s, u"COFINS entrada"_s},
      {u"cofins_cst_s"_s, u"COFINS saida"_s},
      // Unknown names are neither trimmed nor lower-cased.
      {u"Preco_Venda"_s, u"Preco Venda"_s},
      {u" preco_venda "_s, u" preco venda "_s},
      {u""_s, u""_s},
  };
  for (const auto& [name, label] : cases)
    EXPECT_EQ(productFieldLabel(name), label) << name.toStdString();
}

// The action is compared exactly: "Product_Tax_Normalized" with ncm is no tax entry. The field is
// trimmed and lower-cased first, so "ID_CALC_ICMS " counts. A tax label is not enough either:
// id_calc_pis_cofins is labelled PIS/COFINS above and still gives false here.
TEST(IsTaxAudit, TheNormalizedActionOrATaxFieldMakesATaxEntry) {
  const struct {
    QString action;
    QString field;
    bool tax;
  } cases[] = {
      {u"product_tax_normalized"_s, u"ncm"_s, true},
      {u"product_return_applied"_s, u"ID_CALC_ICMS "_s, true},
      {u"product_return_applied"_s, u"id_figura"_s, true},
      {u"product_return_applied"_s, u"id_calc_ibs_cbs"_s, true},
      {u"product_return_applied"_s, u"id_calc_pis_cofins"_s, false},
      {u"Product_Tax_Normalized"_s, u"ncm"_s, false},
      {u""_s, u""_s, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isTaxAudit(entryOf(c.action, c.field)), c.tax)
        << c.action.toStdString() << " " << c.field.toStdString();
}

// Both parts are trimmed before they are tested for emptiness, so two blank parts read the same as
// two empty ones. The word "Codigo" comes only with a code: a description alone is shown bare.
TEST(TaxDisplayForAudit, JoinsTheTrimmedCodeAndDescription) {
  const struct {
    QString code;
    QString description;
    QString shown;
  } cases[] = {
      {u""_s, u""_s, u"Sem tributacao anterior"_s},
      {u"  "_s, u" "_s, u"Sem tributacao anterior"_s},
      {u"12"_s, u""_s, u"Codigo 12"_s},
      {u" 12 "_s, u"ICMS 18%"_s, u"Codigo 12 - ICMS 18%"_s},
      {u""_s, u" ICMS 18% "_s, u"ICMS 18%"_s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(taxDisplayForAudit(c.code, c.description), c.shown) << c.code.toStdString();
}

// The order of the keys asked for decides, not their order in the data: the third row stores
// "TaxDescription" first and still yields "A" from "taxDescription". Null and blank text pass the
// turn to the next key, while a number or a boolean is taken as its text.
TEST(AuditJsonText, TakesTheFirstNonBlankValueInKeyOrder) {
  const struct {
    const char* data;
    QString text;
  } cases[] = {
      {R"({"taxDescription": "  ", "TaxDescription": "Aliquota 12"})", u"Aliquota 12"_s},
      {R"({"taxDescription": null, "TaxDescription": " B "})", u"B"_s},
      {R"({"TaxDescription": "B", "taxDescription": "A"})", u"A"_s},
      {R"({"taxDescription": 5})", u"5"_s},
      {R"({"taxDescription": false})", u"false"_s},
      {R"({"other": "x"})", u""_s},
      {R"({})", u""_s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(auditJsonText(Json::parse(c.data), {"taxDescription", "TaxDescription"}), c.text)
        << c.data;
}

// Numbers and null are passed over, so 1 followed by true gives true. A false or a text ends the
// search even when the next key is true: "no" followed by true gives false. Text is trimmed and
// compared in any case, which makes "TRUE " true.
TEST(AuditJsonBool, TheFirstBooleanOrTextKeyDecides) {
  const struct {
    const char* data;
    bool created;
  } cases[] = {
      {R"({"createdRule": "TRUE "})", true},
      {R"({"createdRule": true})", true},
      {R"({"createdRule": false, "CreatedRule": true})", false},
      {R"({"createdRule": "no", "CreatedRule": true})", false},
      {R"({"createdRule": 1})", false},
      {R"({"createdRule": 1, "CreatedRule": true})", true},
      {R"({"createdRule": null, "CreatedRule": " true"})", true},
      {R"({})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(auditJsonBool(Json::parse(c.data)), c.created) << c.data;
}

// The tax type is trimmed but its case matters. A type that is present but unknown also blocks the
// field name: "icms" on id_calc_icms gives the general "Tributacao", not ICMS. With no type at
// all, the field name is trimmed and lower-cased before it is matched.
TEST(TaxAuditLabel, ReadsTheTaxTypeExactlyOrElseTheNormalizedFieldName) {
  const struct {
    const char* newData;
    QString field;
    QString label;
  } cases[] = {
      {R"({"taxType": "ICMS"})", u"ncm"_s, u"ICMS"_s},
      {R"({"taxType": "icms"})", u"id_calc_icms"_s, u"Tributacao"_s},
      {R"({"TaxType": "PIS_COFINS"})", u""_s, u"PIS/COFINS"_s},
      {R"({"taxType": " IBS_CBS "})", u""_s, u"IBS/CBS"_s},
      {R"({})", u"ID_FIGURA"_s, u"PIS/COFINS"_s},
      {R"({})", u" id_calc_icms"_s, u"ICMS"_s},
      {R"({})", u"id_calc_ibs_cbs"_s, u"IBS/CBS"_s},
      {R"({"taxType": "  "})", u"ncm"_s, u"Tributacao"_s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(taxAuditLabel(entryOf({}, c.field, Json::parse(c.newData))), c.label) << c.newData;
}

TEST(CompactAuditChange, ShowsOrdinaryValuesAsTheyAreAndDashesForEmpty) {
  AuditLogEntry entry = entryOf(u"product_return_applied"_s, u"ncm"_s);
  entry.newValue = u" 19021900"_s;
  const CompactAuditChange change = compactAuditChange(entry);
  EXPECT_EQ(change.label, u"NCM"_s);
  // The separator has two spaces on each side of the arrow; the third space before the number
  // belongs to the value, which is not trimmed for an ordinary field.
  EXPECT_EQ(change.text(), u"-  ->   19021900"_s);
  EXPECT_EQ(change.toolTip(), u"NCM\nAntes: -\nDepois:  19021900"_s);
}

// The new data holds both spellings and the lower-case "description" wins. The old data holds only
// the capitalized key, so nothing is found there and the old side shows its code alone.
TEST(CompactAuditChange, ReadsOnlyTheLowerCaseDescriptionsOfATaxEntry) {
  AuditLogEntry entry = entryOf(u"product_tax_normalized"_s, u"id_calc_icms"_s,
                                Json{{"TaxDescription", "ignorada"}, {"description", "ICMS 18%"}});
  entry.oldData = Json{{"TaxDescription", "ignorada"}};
  entry.oldValue = u"7"_s;
  entry.newValue = u"12"_s;
  const CompactAuditChange change = compactAuditChange(entry);
  EXPECT_EQ(change.before, u"Codigo 7"_s);
  EXPECT_EQ(change.after, u"Codigo 12 - ICMS 18%"_s);

  // With neither a code nor a description left, the old side of a tax entry gets its own sentence
  // instead of the dash an ordinary field shows.
  entry.oldValue.clear();
  entry.oldData = Json::object();
  EXPECT_EQ(compactAuditChange(entry).before, u"Sem tributacao anterior"_s);
}
