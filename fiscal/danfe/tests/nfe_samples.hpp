/*
 * Supplies the documents that several tests share: names of fixture files to be read from disk,
 * and one complete document held in the code. A test takes the sample, passes it through with one
 * or more times to change a part, and reads the result. The replacements search for exact text, so
 * an edit to the sample, even of its spacing, must be matched in the tests that look for it.
 */
#pragma once

#include <string>
#include <string_view>

namespace danfe::test {

// The bytes of one file of the fixtures folder.
std::string read_fixture(const std::string& name);

inline constexpr const char* kFixtures[] = {"cpf-recipient-carrier-procNFe.xml",
                                            "many-items-carrier-procNFe.xml", "mod55-nfe-3.xml"};

// Must equal both the digits of the sample's Id, after its letters, and the chNFe of its protocol,
// 44 of them.
inline constexpr std::string_view kSampleKey = "35240112345678000195550010000012341000001236";

// A small complete NF-e; tests derive variants by replacing one of its parts.
inline std::string sample_nfe() {
  return R"(<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><NFe><infNFe Id="NFe35240112345678000195550010000012341000001236" versao="4.00"><ide><natOp>VENDA</natOp><serie>1</serie><nNF>1234</nNF><dhEmi>2024-01-15T10:20:30-03:00</dhEmi><dhSaiEnt>2024-01-16T08:05:00-03:00</dhSaiEnt><tpNF>1</tpNF><tpAmb>1</tpAmb></ide><emit><CNPJ>12345678000195</CNPJ><xNome>Emitente Ltda</xNome><xFant>Loja</xFant><enderEmit><xLgr>Rua A</xLgr><nro>10</nro><xCpl></xCpl><xBairro>Centro</xBairro><xMun>Santos</xMun><UF>SP</UF><CEP>11010000</CEP><fone>1333334444</fone></enderEmit><IE>123456789</IE></emit><dest><CPF>12345678909</CPF><xNome>Fulana de Tal</xNome><enderDest><xLgr>Av B</xLgr><nro>5</nro><xCpl>ap 2</xCpl><xBairro>Jardim</xBairro><xMun>Campinas</xMun><UF>SP</UF><CEP>13010000</CEP><fone>1999998888</fone></enderDest></dest><det nItem="1"><prod><cProd>A1</cProd><xProd>Parafuso</xProd><NCM>7318 15 00</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2,5000</qCom><vUnCom>10.999</vUnCom><vProd>27.50</vProd></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><vBC>27.50</vBC><pICMS>18.00</pICMS><vICMS>4.95</vICMS></ICMS00></ICMS></imposto></det><total><ICMSTot><vBC>27.50</vBC><vICMS>4.95</vICMS><vBCST>0</vBCST><vST>0</vST><vProd>27.50</vProd><vFrete>1.5</vFrete><vSeg>0</vSeg><vDesc>0</vDesc><vOutro>0</vOutro><vIPI>0</vIPI><vNF>29.00</vNF></ICMSTot></total><transp><modFrete>1</modFrete></transp><infAdic><infCpl>Obrigado</infCpl></infAdic></infNFe></NFe><protNFe versao="4.00"><infProt><chNFe>35240112345678000195550010000012341000001236</chNFe><dhRecbto>2024-01-15T10:21:00-03:00</dhRecbto><nProt>135240000012345</nProt></infProt></protNFe></nfeProc>)";
}

// The sample with the first occurrence of `from` replaced by `to`.
inline std::string with(std::string xml, std::string_view from, std::string_view to) {
  // A text that is not found leaves the document as it was, without any sign, so a misspelt search
  // makes a test run on the plain sample. The copy taken by value keeps the caller's own string
  // intact.
  const std::size_t at = xml.find(from);
  if (at != std::string::npos) xml.replace(at, from.size(), to);
  return xml;
}

}  // namespace danfe::test
