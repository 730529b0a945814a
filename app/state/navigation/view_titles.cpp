/*
 * Maps each view to the fixed Portuguese texts shown for it, one function for the title and one
 * for the subtitle. Both are pure lookups without shared state, so a new view needs a case in each
 * of them.
 */
#include "app/state/navigation/view_titles.h"

using namespace Qt::StringLiterals;

// The switch has no default, which lets a compiler that checks enum switches point out a view
// without a title.
QString viewTitle(MonitorView view) {
  switch (view) {
    case MonitorView::Dashboard:
      return u"Painel da integracao fiscal"_s;
    case MonitorView::Products:
      return u"Painel dos produtos"_s;
    case MonitorView::Pricing:
      return u"Pricing"_s;
    case MonitorView::FiscalEntry:
      return u"Escrituracao fiscal"_s;
    case MonitorView::FiscalDocuments:
      return u"Documentos fiscais"_s;
    case MonitorView::SpedIcmsIpi:
      return u"SPED ICMS/IPI"_s;
    case MonitorView::SpedContribuicoes:
      return u"EFD Contribuicoes"_s;
    case MonitorView::Branches:
      return u"Filiais"_s;
    case MonitorView::Events:
      return u"Eventos da integracao"_s;
    case MonitorView::Settings:
      return u"Configuracao da integracao"_s;
  }
  // Reached only by a value outside the listed views, such as one cast from an unchecked integer;
  // the result is then a null QString, which also counts as empty.
  return {};
}

// Kept apart from the titles, so a view can have one text and lack the other without an error at
// run time.
QString viewSubtitle(MonitorView view) {
  switch (view) {
    case MonitorView::Dashboard:
      return u"Brivex, Trelmo e rotina fiscal em uma visao simples."_s;
    case MonitorView::Products:
      return u"Veja quais produtos foram enviados, voltaram da Brivex e foram tratados pelo monitor."_s;
    case MonitorView::Pricing:
      return u"Precos liberados pela Brivex, aplicacao automatica e aprovacoes manuais."_s;
    case MonitorView::FiscalEntry:
      return u"Notas classificadas, vinculos CFOP/operacao e liberacao para lancamento."_s;
    case MonitorView::FiscalDocuments:
      return u"Monitoramento de NF-e, manifestacao e documentos fiscais pelo motor fiscal."_s;
    case MonitorView::SpedIcmsIpi:
      return u"Geracao, consolidacao e criticas do arquivo fiscal ICMS/IPI."_s;
    case MonitorView::SpedContribuicoes:
      return u"Geracao, consolidacao e criticas da EFD PIS/COFINS."_s;
    case MonitorView::Branches:
      return u"Veja onde a sincronizacao esta em dia e onde precisa de atenção."_s;
    case MonitorView::Events:
      return u"Linha do tempo do que aconteceu entre o monitor, o Trelmo e a Brivex."_s;
    case MonitorView::Settings:
      return u"Filiais, chaves da Brivex e horarios das verificacoes."_s;
  }
  // As with the titles, an unlisted value gives an empty text instead of undefined behaviour.
  return {};
}
