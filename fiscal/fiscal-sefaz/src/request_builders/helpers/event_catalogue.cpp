/*
 * Holds the fixed description SEFAZ expects for each listed event type, and the rule for which
 * types carry a justification. Both lookups are pure functions over constants, used while an
 * evento is being built. An event type not listed is no error here: it gets an empty description
 * and no justification.
 */
#include "fiscal_sefaz/request_builders/helpers/event_catalogue.hpp"

#include <array>

namespace fiscal::sefaz {
namespace {

// Texts may repeat, as for 111500 and 111501, so a text does not identify its event type. The size
// given to the array must match the number of entries: too many fail to compile, and too few leave
// entries with type 0 and empty text at the end.
struct EventDescription {
  std::uint32_t tp_evento;
  std::string_view text;
};

// SEFAZ compares these texts exactly, accents included where they stand.
constexpr std::array<EventDescription, 34> kEventDescriptions{{
    {110001, "Cancelamento de Evento"},
    {110110, "Carta de Correcao"},
    {110111, "Cancelamento"},
    {110112, "Cancelamento por substituicao"},
    {110130, "Comprovante de Entrega da NF-e"},
    {110131, "Cancelamento Comprovante de Entrega da NF-e"},
    {110140, "EPEC"},
    {110150, "Ator interessado na NF-e"},
    {110192, "Insucesso na Entrega da NF-e"},
    {110193, "Cancelamento Insucesso na Entrega da NF-e"},
    {110750, "ECONF"},
    {110751, "Cancelamento Conciliação Financeira"},
    {111500, "Pedido de Prorrogacao"},
    {111501, "Pedido de Prorrogacao"},
    {111502, "Cancelamento de Pedido de Prorrogacao"},
    {111503, "Cancelamento de Pedido de Prorrogacao"},
    {112110,
     "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente"},
    {112120, "Importação em ALC/ZFM não convertida em isenção"},
    {112130, "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor"},
    {112140, "Fornecimento não realizado com pagamento antecipado"},
    {112150, "Atualização da Data de Previsão de Entrega"},
    {210200, "Confirmacao da Operacao"},
    {210210, "Ciencia da Operacao"},
    {210220, "Desconhecimento da Operacao"},
    {210240, "Operacao nao Realizada"},
    {211110, "Solicitação de Apropriação de crédito presumido"},
    {211120, "Destinação de item para consumo pessoal"},
    {211124, "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente"},
    {211128, "Aceite de débito na apuração por emissão de nota de crédito"},
    {211130, "Imobilização de Item"},
    {211140, "Solicitação de Apropriação de Crédito de Combustível"},
    {211150,
     "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do "
     "adquirente"},
    {212110,
     "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão"},
    {212120,
     "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão"},
}};

}  // namespace

// The view points at a string literal and stays valid for the whole run. build_evento writes it
// without escaping, so a new text must not contain "&" or "<".
std::string_view desc_evento(std::uint32_t tp_evento) {
  for (const EventDescription& entry : kEventDescriptions)
    if (entry.tp_evento == tp_evento) return entry.text;
  // Type 0, which build_manifestacao_event uses for unreadable text, ends here too.
  return {};
}

// True for "Desconhecimento da Operacao" and "Operacao nao Realizada"; 210200 and 210210 give
// false.
bool takes_justification(std::uint32_t tp_evento) {
  return tp_evento == 210220 || tp_evento == 210240;
}

}  // namespace fiscal::sefaz
