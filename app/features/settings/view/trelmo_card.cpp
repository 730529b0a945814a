/*
 * Builds the card where the Trelmo user and password are typed, stacking a validation banner, a
 * fixed note on where the connection data comes from, and the two fields. The constructor creates
 * everything once and binds the fields to the caller's texts. Afterwards only the banner changes,
 * through render; nothing here sends or checks the login.
 */
#include "app/features/settings/view/trelmo_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/settings/view/settings_banners.h"
#include "app/features/settings/view/settings_card_widgets.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

TrelmoCard::TrelmoCard(TrelmoCardTexts texts, QWidget* parent) : QWidget(parent) {
  setObjectName(u"TrelmoCard"_s);
  QVBoxLayout& column =
      settingsCardColumn(this, icon::storageOutlined, u"Conexao Trelmo"_s,
                         u"Usada para ler o Trelmo e abrir o banco de apoio do monitor."_s);
  m_banner = new TrelmoValidationBanner;
  column.addWidget(m_banner);
  column.addSpacing(12);

  // The looks are functions of the widget, so the colours are taken from the theme in force for it
  // and not fixed at construction.
  auto* note = new TintedBox([](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return BoxLook{withOpacity(theme.colors.surfaceContainerHighest, 0.45),
                   theme.colors.outlineVariant, 8};
  });
  auto* noteRow = new QHBoxLayout(note);
  noteRow->setContentsMargins(12, 12, 12, 12);
  noteRow->setSpacing(10);
  noteRow->addWidget(new ThemedIcon(icon::ruleFolderOutlined.toString(), 20,
                                    [](const QWidget* w) { return Theme::of(w).colors.primary; }),
                     0, Qt::AlignTop);
  auto* noteText = new ThemedLabel(
      u"Host, porta e banco sao carregados automaticamente de C:\\Trelmoc\\Trelmo\\conexao.xml. Informe apenas o usuario e a senha do Trelmo."_s,
      [](const QWidget* w) {
        const Theme& theme = Theme::of(w);
        return TextLook{theme.text.bodySmall.font(), theme.colors.onSurfaceVariant};
      });
  noteText->setWordWrap(true);
  // Stretch 1 gives the text the width the icon leaves, which is where the word wrap breaks its
  // lines.
  noteRow->addWidget(noteText, 1);
  column.addWidget(note);
  column.addSpacing(12);

  auto* fields = new QWidget;
  auto* row = new SwitchLayout(560, 12, fields);
  row->setContentsMargins(0, 0, 0, 0);
  // Both fields share this spec, so the user name is hidden just as the password is, and neither
  // can be revealed.
  const auto masked = [](const QString& label) {
    TextInputSpec spec;
    spec.label = label;
    spec.obscureText = true;
    spec.revealable = false;
    return spec;
  };
  m_user = settingsField(texts.user, masked(u"Usuario"_s), u"trelmoUserField"_s);
  m_password = settingsField(texts.password, masked(u"Senha"_s), u"trelmoPasswordField"_s);
  row->addWidget(m_user);
  row->addWidget(m_password);
  column.addWidget(fields);
}

// Leaves the fields alone, so a change of login status cannot overwrite what is being typed.
void TrelmoCard::render(const TrelmoCardInput& input) {
  m_banner->render(input.validated, input.validating, input.message);
}
