/*
 * Maps each SPED module to its service key, its counterpart, its screen texts and its portal page.
 * Each function tests for IcmsIpi and treats any other value as Contribuicoes, so a new module
 * needs its own case in all of them.
 */
#include "app/features/sped/model/sped_module_kind.h"

using namespace Qt::StringLiterals;

QString spedModuleKey(SpedModuleKind kind) {
  return kind == SpedModuleKind::IcmsIpi ? u"icms-ipi"_s : u"contribuicoes"_s;
}

SpedModuleKind otherSpedModule(SpedModuleKind kind) {
  return kind == SpedModuleKind::IcmsIpi ? SpedModuleKind::Contribuicoes : SpedModuleKind::IcmsIpi;
}

QString spedModuleTitle(SpedModuleKind kind) {
  return kind == SpedModuleKind::IcmsIpi ? u"SPED ICMS/IPI"_s : u"EFD Contribuicoes"_s;
}

QString spedModuleSubtitle(SpedModuleKind kind) {
  return kind == SpedModuleKind::IcmsIpi
             ? u"Arquivo fiscal, blocos de documentos, apuracao e inventario."_s
             : u"Arquivo de PIS/COFINS, documentos, bases, creditos e apuracao."_s;
}

QString spedPortalPagePath(SpedModuleKind kind) {
  return kind == SpedModuleKind::IcmsIpi ? u"/item/show/1573"_s : u"/pasta/show/1989"_s;
}
