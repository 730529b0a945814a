/*
 * Builds a scrolling help dialog from a fixed list of topics and shows it as a modal card. The
 * dialog's constructor turns each topic into a section widget, adds the closing advice in a tinted
 * box, and puts the whole column in one scroll area. The accessors read back from what was built,
 * and nothing changes after construction. The coroutine at the end creates the dialog, hands it to
 * the modal host and waits for it.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_help_dialog.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/fiscal_entry/view/fiscal_entry_dialog_widgets.h"
#include "app/widgets/dialogs/dialog_widgets.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;
using delmora::Theme;
using delmora::withOpacity;

namespace {

struct Topic {
  // A view that does not own its characters, so it has to point at text that outlives the topic,
  // as the icon name constants do. The dialog makes a QString of it before passing it on.
  QStringView icon;
  QString title;
  QStringList lines;
};

// Returns a fresh list on each call. Its order is the order on screen, and each string in a
// topic's lines becomes a wrapped label of its own, so a topic can take more lines without any
// layout change.
QList<Topic> topics() {
  return {
      {icon::receiptLongOutlined,
       u"Para que serve esta tela"_s,
       {u"Ela concentra as notas que vieram da Brivex ou de um XML manual antes de lancar no Trelmo."_s,
        u"A tela nao muda o XML e nao decide tributacao sozinha. Ela confere se o Trelmo tem as informacoes necessarias para lancar a nota com seguranca."_s}},
      {icon::search,
       u"Como trazer notas"_s,
       {u"Consultar classificadas: busca na Brivex as notas classificadas dentro do periodo escolhido."_s,
        u"Adicionar XML: envia um XML do computador para a Brivex processar."_s,
        u"Lancar XML no Trelmo: usa um XML do computador para testar o fluxo de entrada diretamente na fila de Escrituracao."_s}},
      {icon::accountTreeOutlined,
       u"O que significa Vincular CFOP"_s,
       {u"O XML traz CFOP de saida do fornecedor. Para escriturar entrada no Trelmo, cadastre a regra CFOP recebido -> CFOP de entrada."_s,
        u"Exemplo: se o XML veio com CFOP 5403, informe qual CFOP de entrada deve ser gravado no item, como 1403 quando for a regra correta."_s,
        u"A regra fica na tabela por filial e CFOP recebido. Nao existe fallback: se faltar regra para algum CFOP do item, a nota nao lanca."_s,
        u"Depois de salvar a regra, clique em Revalidar na nota para ela avancar."_s}},
      {icon::inventory2Outlined,
       u"Tratamento do ICMS/CST"_s,
       {u"Usar tributacao do XML: comportamento normal. O sistema troca o CFOP recebido pelo CFOP de entrada configurado e mantem o CST/CSOSN que veio na nota."_s,
        u"Usar regra do produto para fornecedores informados: somente os CNPJs/CPFs digitados usam o CFOP e o CST de compra cadastrados na regra ICMS do produto."_s,
        u"Usar regra do produto para todos: todos os fornecedores daquele CFOP usam a regra ICMS de compra do produto."_s,
        u"Quando a regra do produto estiver ativa, nao existe fallback. Se o produto nao tiver regra de compra para o CFOP de entrada, a nota fica bloqueada ate ajustar o cadastro ou mudar o modo."_s}},
      {icon::inventory2Outlined,
       u"O que significa Vincular produto"_s,
       {u"A nota trouxe um item, mas o Trelmo ainda nao conseguiu relacionar esse item ao produto cadastrado."_s,
        u"Normalmente isso exige revisar o cadastro/vinculo fornecedor-produto no Trelmo."_s,
        u"Depois de corrigir o cadastro no Trelmo, clique em Revalidar."_s}},
      {icon::taskAltOutlined,
       u"Quando usar Liberar"_s,
       {u"Se o modo manual estiver ativo, a nota fica aguardando uma liberacao humana antes de seguir."_s,
        u"Use Liberar quando voce revisou a nota e quer permitir que ela avance para a proxima validacao."_s}},
      {icon::warningRounded,
       u"Como ler os status"_s,
       {u"Recebida: a nota entrou na fila e ainda sera validada."_s,
        u"Vincular CFOP: falta regra CFOP recebido -> CFOP de entrada e operacao fiscal do Trelmo."_s,
        u"Vincular produto: falta resolver algum produto da nota no cadastro do Trelmo."_s,
        u"Pronta: a nota passou nas validacoes."_s,
        u"Pronta para lancar: o payload esta preparado, mas a gravacao direta no Trelmo continua protegida ate homologacao completa."_s,
        u"Rejeitada: existe bloqueio que precisa ser resolvido antes de tentar novamente."_s}},
  };
}

// Plain text makes signs such as the "->" in the CFOP lines appear as written, never read as
// markup. Word wrap lets a long line grow in height instead of widening the dialog.
ThemedLabel* wrapped(const QString& text, TextLookOf look) {
  auto* label = new ThemedLabel(text, std::move(look));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// The title and lines are moved into the members, which leaves the parameters empty, so the body
// has to read m_title and m_lines. The icon name is only used to make the badge and is not kept.
FiscalEntryHelpSection::FiscalEntryHelpSection(QString iconName, QString title, QStringList lines,
                                               QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_lines(std::move(lines)) {
  setObjectName(u"fiscalEntryHelpSection"_s);
  auto* row = new QHBoxLayout(this);
  // The 18 px at the bottom are the gap between sections, because the dialog's column has a
  // spacing of 0. The last section's margin also separates it from the closing box.
  row->setContentsMargins(0, 0, 0, 18);
  row->setSpacing(12);
  // The look is a function of the widget and not a fixed colour, so both tints are worked out from
  // the info colour of the palette in force there.
  auto* badge = new TintedBox([](const QWidget* w) {
    const QColor info = paletteAt(w).info;
    return BoxLook{withOpacity(info, 0.10), withOpacity(info, 0.24), 10};
  });
  badge->setFixedSize(34, 34);
  auto* centred = new QHBoxLayout(badge);
  centred->setContentsMargins(0, 0, 0, 0);
  centred->addWidget(
      new ThemedIcon(iconName, 19, [](const QWidget* w) { return paletteAt(w).info; }), 0,
      Qt::AlignCenter);
  // Aligned to the top, so the badge stays beside the title however tall the wrapped lines make
  // the section.
  row->addWidget(badge, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(wrapped(m_title, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleSmall.font(900), paletteAt(w).textPrimary};
  }));
  for (const QString& line : std::as_const(m_lines))
    texts->addWidget(wrapped(line, [](const QWidget* w) {
      return TextLook{Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
    }));
  // The stretch gives the texts all the width left over by the fixed 34 px badge and the 12 px
  // gap.
  row->addLayout(texts, 1);
  setAccessibleName(m_title);
}

// The closing text is kept as a member so that closingText() can return it without searching the
// widgets.
FiscalEntryHelpDialog::FiscalEntryHelpDialog(QWidget* parent)
    : delmora::ModalCard(u"Ajuda da Escrituracao Fiscal"_s, parent),
      m_closing(
          u"Caminho recomendado: consulte ou adicione a nota, resolva os avisos da lista de notas, salve os vinculos necessarios e use Revalidar ate a nota ficar pronta."_s) {
  setObjectName(u"fiscalEntryHelpDialog"_s);
  setAccessibleName(u"Ajuda da Escrituracao Fiscal"_s);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 8, 0);
  column->setSpacing(0);
  // The loop keeps the temporary list alive until it ends, so the reference to each topic is valid
  // here. Each section takes its own copies of the strings and does not depend on the list
  // afterwards.
  for (const Topic& topic : topics())
    column->addWidget(new FiscalEntryHelpSection(topic.icon.toString(), topic.title, topic.lines));
  auto* box = new TintedBox(paletteBox(&AppDelmoraColors::inputFill, 10));
  box->setObjectName(u"fiscalEntryHelpPath"_s);
  auto* boxRow = new QVBoxLayout(box);
  boxRow->setContentsMargins(14, 12, 14, 12);
  boxRow->addWidget(wrapped(m_closing, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).textPrimary};
  }));
  column->addWidget(box);
  QScrollArea* scroll = dialogScrollBody(inner);
  scroll->setObjectName(u"fiscalEntryHelpBody"_s);
  // Only the scroll area is capped: content taller than 620 px scrolls inside it, while the action
  // button below stays in view.
  scroll->setMaximumHeight(kContentMaxHeight);
  // sections() searches from this widget, so it has to be the one that contains the whole column.
  m_body = scroll;
  content()->addWidget(scroll, 1);
  // The handler works on the card it is given and captures nothing, so it holds no pointer to this
  // dialog that could go stale.
  addDialogAction(*this, u"Fechar"_s, delmora::DButtonVariant::Text, [](delmora::ModalCard& card) {
    card.dismiss();
  })->setObjectName(u"fiscalEntryHelpClose"_s);
}

QList<FiscalEntryHelpSection*> FiscalEntryHelpDialog::sections() const {
  // The search goes through all descendants, which is needed because the sections sit several
  // levels below the scroll area. It matches by type, so the closing box is not among the results.
  return m_body->findChildren<FiscalEntryHelpSection*>();
}

QString FiscalEntryHelpDialog::closingText() const {
  return m_closing;
}

QCoro::Task<> showFiscalEntryHelp(QWidget* context) {
  delmora::ModalOptions options;
  // The card's padding on both sides of the 720 of content.
  options.width = FiscalEntryHelpDialog::kContentWidth + 48;
  // The dialog is made without a parent and its ownership passes to the host. The coroutine
  // resumes only when the host's task ends, so a caller that awaits it continues after the help is
  // closed.
  co_await delmora::ModalHost::of(context).show(std::make_unique<FiscalEntryHelpDialog>(), options);
}
