/*
 * Translates the model's icon choices into bundled icon names and holds the fixed table of
 * manifestation actions, each with its event code, label, icon and tone.
 */
#include "app/features/fiscal_documents/view/document_look.h"

#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

QString manifestIconName(ManifestIcon which) {
  switch (which) {
    case ManifestIcon::Eye:
      return icon::visibility.toString();
    case ManifestIcon::CheckCircle:
      return icon::taskAltOutlined.toString();
    case ManifestIcon::Question:
      return icon::helpOutline.toString();
    case ManifestIcon::CrossedCircle:
      return icon::highlightOff.toString();
    case ManifestIcon::Failed:
      return icon::errorOutline.toString();
    case ManifestIcon::Hourglass:
      return icon::hourglassEmpty.toString();
  }
  // Reached only by a value outside the enum, which gives a null string; the switch has no
  // default, so compilers can warn when a new icon lacks a case.
  return {};
}

const QList<ManifestAction>& manifestActions() {
  // Built once on the first call, so the returned reference stays valid between calls.
  static const QList<ManifestAction> actions = {
      {u"210210"_s, u"Ciencia da operacao"_s, ManifestIcon::Eye, Tone::Info},
      {u"210200"_s, u"Confirmar operacao"_s, ManifestIcon::CheckCircle, Tone::Success},
      {u"210220"_s, u"Desconhecer operacao"_s, ManifestIcon::Question, Tone::Warning},
      {u"210240"_s, u"Operacao nao realizada"_s, ManifestIcon::CrossedCircle, Tone::Secondary},
  };
  return actions;
}
