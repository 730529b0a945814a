/*
 * Builds the whole test PKI by running openssl commands, each step reading files that earlier ones
 * left in the same folder. The root signs the intermediate and the server, the intermediate signs
 * both companies, and the company keys and certificates are then packed into PKCS#12 archives. A
 * command that exits with anything but zero stops the construction with an exception. The shared
 * instance does this work once and lends the result to every caller.
 */
#include "test_pki/test_pki.hpp"

#include <memory>
#include <stdexcept>

#include "test_pki/command.hpp"

namespace fiscal::test {
namespace {

namespace fs = std::filesystem;

// The arguments reach a shell as they stand, so callers quote paths and free text themselves.
void openssl(const std::string& arguments) {
  const auto outcome = run_command("openssl " + arguments);
  if (outcome.exit_code != 0)
    throw std::runtime_error("openssl " + arguments + " failed:\n" + outcome.output);
}

CertifiedKey make_root(const fs::path& folder) {
  const CertifiedKey root{folder / "ca.pem", folder / "ca.key"};
  // With -x509 the request command writes a self-signed certificate instead of a request, and
  // -nodes leaves the key without a passphrase, so no step stops to ask for one.
  openssl("req -x509 -newkey rsa:2048 -nodes -days 3650 -keyout " + quoted_path(root.key) +
          " -out " + quoted_path(root.certificate) +
          " -subj '/C=BR/O=Tolvara Teste/CN=Tolvara Test Root CA'"
          " -addext 'basicConstraints=critical,CA:TRUE'"
          " -addext 'keyUsage=critical,keyCertSign,cRLSign'");
  return root;
}

// A new key and a certificate for it, issued by `issuer` with the given extensions.
CertifiedKey issue(const fs::path& folder, const std::string& name, const std::string& subject,
                   const std::string& extensions, const CertifiedKey& issuer, int serial) {
  const CertifiedKey issued{folder / (name + ".pem"), folder / (name + ".key")};
  const fs::path request = folder / (name + ".csr");
  const fs::path extension_file = folder / (name + ".ext");
  // The extensions are passed to the signing step through a file, one per line; the request made
  // below carries just the subject and the public key.
  write_text(extension_file, extensions);
  openssl("req -new -newkey rsa:2048 -nodes -keyout " + quoted_path(issued.key) + " -out " +
          quoted_path(request) + " -subj " + shell_quote(subject));
  // The serial comes from the caller and must differ among certificates of one issuer, since
  // issuer and serial together identify a certificate.
  openssl("x509 -req -days 3650 -in " + quoted_path(request) + " -CA " +
          quoted_path(issuer.certificate) + " -CAkey " + quoted_path(issuer.key) + " -set_serial " +
          std::to_string(serial) + " -extfile " + quoted_path(extension_file) + " -out " +
          quoted_path(issued.certificate));
  return issued;
}

// Contents is a ready piece of command line and is not quoted here, whereas the passphrase is
// quoted together with its pass: prefix, so an empty one still arrives as the argument pass: and
// openssl does not prompt.
TestArchive pack(const fs::path& file, const std::string& passphrase, const std::string& contents) {
  openssl("pkcs12 -export " + contents + " -passout " + shell_quote("pass:" + passphrase) +
          " -out " + quoted_path(file));
  return {file, passphrase};
}

}  // namespace

// The folder must already exist, as nothing here creates it. Issuers are made before what they
// issue, and certificates before the bundles and archives that read them.
TestPki::TestPki(const fs::path& folder_path) : folder(folder_path) {
  ca = make_root(folder);
  // pathlen:0 lets the intermediate sign end certificates such as the companies' but no further CA
  // below it.
  intermediate =
      issue(folder, "intermediate", "/C=BR/O=Tolvara Teste/CN=Tolvara Test Intermediate CA",
            "basicConstraints=critical,CA:TRUE,pathlen:0\nkeyUsage=critical,keyCertSign,cRLSign\n",
            ca, 2);
  // Clients check the address they dialled against subjectAltName, so both the IP address and the
  // DNS name are listed there.
  server = issue(folder, "server", "/C=BR/O=Tolvara Teste/CN=localhost",
                 "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
                 "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n",
                 ca, 3);
  const std::string a1_extensions =
      "basicConstraints=CA:FALSE\n"
      "keyUsage=critical,digitalSignature,nonRepudiation,keyEncipherment\n"
      "extendedKeyUsage=clientAuth,emailProtection\n";
  company = issue(folder, "company", "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195",
                  a1_extensions, intermediate, 4);
  other_company = issue(folder, "other-company",
                        "/C=BR/O=ICP-Brasil/CN=OUTRA EMPRESA TESTE LTDA:98765432000110",
                        a1_extensions, intermediate, 5);

  client_ca_bundle = folder / "client-ca.pem";
  write_text(client_ca_bundle, read_text(ca.certificate) + read_text(intermediate.certificate));
  // Same two certificates as the client bundle in the opposite order: the issuer of the company
  // first, then the root, as a chain runs upwards from the certificate.
  const fs::path chain = folder / "chain.pem";
  write_text(chain, read_text(intermediate.certificate) + read_text(ca.certificate));

  company_passphrase = "tolvara-teste";
  const std::string key_and_certificate =
      "-inkey " + quoted_path(company.key) + " -in " + quoted_path(company.certificate);
  modern = pack(folder / "modern.p12", company_passphrase, key_and_certificate);
  legacy = pack(folder / "legacy.p12", company_passphrase, "-legacy " + key_and_certificate);
  with_chain = pack(folder / "with-chain.p12", company_passphrase,
                    key_and_certificate + " -certfile " + quoted_path(chain));
  // Without -nokeys the export would look for a private key and fail, as the input file holds just
  // the certificate.
  without_key = pack(folder / "without-key.p12", company_passphrase,
                     "-nokeys -in " + quoted_path(company.certificate));
  without_certificate = pack(folder / "without-certificate.p12", company_passphrase,
                             "-nocerts -inkey " + quoted_path(company.key));
  empty_passphrase = pack(folder / "empty-passphrase.p12", "", key_and_certificate);
  non_ascii_passphrase =
      pack(folder / "non-ascii-passphrase.p12", "Señha-ção-€-😀", key_and_certificate);
  other_company_archive = pack(folder / "other-company.p12", company_passphrase,
                               "-inkey " + quoted_path(other_company.key) + " -in " +
                                   quoted_path(other_company.certificate));
}

const TestPki& TestPki::shared() {
  // Member order matters: dir is constructed before pki, which writes into it, and is destroyed
  // after it, taking the files away.
  struct Shared {
    TempDir dir;
    TestPki pki{dir.path()};
  };
  // Initialisation of a local static is thread-safe, so concurrent first callers wait for one
  // build; if it throws, the next call tries again.
  static const Shared made;
  return made.pki;
}

}  // namespace fiscal::test
