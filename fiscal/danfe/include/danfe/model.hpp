#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace danfe {

// The DANFE's view of one NF-e. Field names follow the NF-e elements they come from; texts are
// owned copies, trimmed. An optional text is absent when its element is missing and present
// (possibly empty) when the element is there.
using OptionalText = std::optional<std::string>;

struct DanfeIssuer {
  std::string CNPJCPF;
  std::string xNome;
  OptionalText xFant;
  OptionalText IE;
  OptionalText IEST;
  std::string xEnder;
  std::string xMun;
  std::string UF;
  std::string CEP;
  OptionalText fone;
};

struct DanfeRecipient {
  std::string CNPJCPF;
  std::string xNome;
  OptionalText IE;
  std::string xEnder;
  OptionalText xBairro;
  std::string xMun;
  std::string UF;
  std::string CEP;
  OptionalText fone;
  OptionalText dSaiEnt;
  OptionalText hSaiEnt;
};

struct DanfeTransport {
  std::string xModFrete;
  OptionalText xNome;
  OptionalText CNPJCPF;
  OptionalText xEnder;
  OptionalText xMun;
  OptionalText UF;
  OptionalText IE;
  OptionalText placa;
  OptionalText UFVeic;
  OptionalText RNTC;
  OptionalText qVol;
  OptionalText esp;
  OptionalText marca;
  OptionalText nVol;
  OptionalText pesoB;
  OptionalText pesoL;
};

struct DanfeIssqnTotals {
  OptionalText IM;
  double vServ = 0;
  double vBC = 0;
  double vISSQN = 0;
};

struct DanfeItem {
  std::string cProd;
  std::string xProd;
  std::string NCM;
  std::string CFOP;
  OptionalText CST;
  std::string uCom = "UN";
  double qCom = 0;
  double vUnCom = 0;
  double vProd = 0;
  double vBC = 0;
  double vICMS = 0;
  double vIPI = 0;
  double pICMS = 0;
  double pIPI = 0;
};

struct DanfeModel {
  std::string chNFe;  // exactly 44 ASCII digits
  std::uint32_t nNF = 0;
  std::uint16_t serie = 0;
  std::string dhEmi;
  std::string natOp;
  std::uint8_t tpNF = 1;   // 0 entry, 1 exit
  std::uint8_t tpAmb = 1;  // 1 production, 2 homologation
  OptionalText nProt;
  OptionalText dhRecbto;
  DanfeIssuer emit;
  std::optional<DanfeRecipient> dest;
  double vBC = 0;
  double vICMS = 0;
  double vBCST = 0;
  double vST = 0;
  double vProd = 0;
  double vFrete = 0;
  double vSeg = 0;
  double vDesc = 0;
  double vOutro = 0;
  double vIPI = 0;
  double vNF = 0;
  std::vector<DanfeItem> det;
  std::optional<DanfeTransport> transp;
  std::optional<DanfeIssqnTotals> ISSQNtot;
  OptionalText infCpl;      // never empty when present
  OptionalText infAdFisco;  // never empty when present
};

}  // namespace danfe
