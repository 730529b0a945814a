/*
 * Opens PKCS#12 archives, including ones with old ciphers, and hands out the key, certificate and
 * chain, a re-encoded archive and PEM text. open_pfx parses the caller's bytes and rebuilds them
 * with the library's default algorithms under the same passphrase; parse_pfx_der goes through that
 * path and then parses the rebuilt bytes, and load_pfx turns the outcome into PfxMaterial. The
 * legacy provider has to be loaded before the first parse. Failures take their detail from
 * OpenSSL's error queue, which is emptied as it is read, so the text must be collected before
 * another call clears it.
 */
#include "fiscal_crypto/certificate/pfx.hpp"

#include <optional>

#include <openssl/err.h>
#include <openssl/pem.h>

#include "fiscal_core/text.hpp"
#include "openssl_handles.hpp"

namespace fiscal {
namespace {

using detail::BioPtr;
using detail::CertificateStackPtr;
using detail::openssl_length;
using detail::Pkcs12Ptr;

constexpr int kIterations = 2048;

FiscalError failure(std::string message) {
  return FiscalError::certificate(std::move(message));
}
FiscalError openssl_failure(std::string message) {
  return failure(std::move(message) + openssl_error_text());
}

// The library needs a NUL-terminated passphrase; the copy is wiped with the Secret.
Result<SecretText> terminated_passphrase(std::string_view passphrase) {
  // PKCS12_parse reads the passphrase up to the first NUL, so the five characters a, b, NUL, c, d
  // would silently be used as "ab".
  if (passphrase.find('\0') != std::string_view::npos)
    return err(failure("PFX passphrase contains a NUL character, which PKCS#12 cannot carry"));
  return SecretText(passphrase.begin(), passphrase.end());
}

Result<Pkcs12Ptr> decode_archive(std::span<const unsigned char> archive) {
  const unsigned char* cursor = archive.data();
  Pkcs12Ptr decoded(d2i_PKCS12(nullptr, &cursor, openssl_length(archive.size())));
  if (!decoded) return err(openssl_failure("Invalid PFX data: "));
  return decoded;
}

// Takes ownership of what PKCS12_parse hands out, in its order.
ParsedPfx adopt_parsed(EVP_PKEY* key, X509* certificate, STACK_OF(X509) * chain) {
  ParsedPfx parsed{PrivateKeyHandle(key), CertificateHandle(certificate), {}};
  // The stack is freed on return along with one reference per member, so each handle in
  // parsed.chain needs a reference of its own first. Without a chain, sk_X509_num gives -1 for the
  // null stack and the loop is skipped.
  const CertificateStackPtr stack(chain);
  for (int i = 0; i < sk_X509_num(chain); ++i) {
    X509* member = sk_X509_value(chain, i);
    X509_up_ref(member);
    parsed.chain.emplace_back(member);
  }
  return parsed;
}

bool parse_archive(PKCS12* archive, const SecretText& passphrase, ParsedPfx& parsed) {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  STACK_OF(X509)* chain = nullptr;
  const int ok = PKCS12_parse(archive, passphrase.value().c_str(), &key, &certificate, &chain);
  // Ownership is taken before the result is looked at, so whatever was handed out gets freed on
  // failure too.
  parsed = adopt_parsed(key, certificate, chain);
  return ok == 1;
}

// True only when the MAC could be computed and differs: the passphrase is wrong. A MAC that
// cannot be computed at all (its algorithm unavailable) leaves an error behind and is not a
// mismatch. PKCS12_parse tries an empty passphrase both as absent and as empty text, so does this.
bool mac_mismatch(PKCS12* archive, const SecretText& passphrase) {
  if (PKCS12_mac_present(archive) != 1) return false;
  const auto mismatches = [archive](const char* pass, int length) {
    // Cleared first so that an error seen by the peek can only come from this check, and again
    // afterwards so that none is left for a later message.
    ERR_clear_error();
    const bool mismatch = PKCS12_verify_mac(archive, pass, length) != 1 && ERR_peek_error() == 0;
    ERR_clear_error();
    return mismatch;
  };
  const int length = openssl_length(passphrase.size());
  if (!mismatches(passphrase.value().c_str(), length)) return false;
  return passphrase.empty() ? mismatches(nullptr, 0) : true;
}

FiscalError classify_parse_failure(PKCS12* archive, const SecretText& passphrase) {
  // The text has to be taken before mac_mismatch runs, because that clears the queue.
  const std::string text = openssl_error_text();
  // This test comes before the word search because a wrong passphrase leaves "mac verify failure"
  // in the text, and the word "mac" would then report it as a legacy archive.
  if (mac_mismatch(archive, passphrase))
    return failure("Failed to parse PFX (wrong password?): " + text);
  for (const char* word : {"unsupported", "RC2", "mac"}) {
    if (text.find(word) != std::string::npos)
      return failure(
          "Legacy PFX (RC2-40-CBC) detected but OpenSSL legacy provider could not handle it. "
          "Ensure OpenSSL 3.x with legacy provider support is available. Error: " +
          text);
  }
  return failure("Failed to parse PFX (wrong password?): " + text);
}

// PKCS12_parse can succeed with a part absent, so both handles are checked; with both absent the
// key is the one reported.
std::optional<FiscalError> missing_part(const ParsedPfx& parsed) {
  if (!parsed.private_key) return failure("PFX does not contain a private key");
  if (!parsed.certificate) return failure("PFX does not contain a certificate");
  return std::nullopt;
}

Result<CertificateStackPtr> chain_stack(const ParsedPfx& parsed) {
  CertificateStackPtr stack(sk_X509_new_null());
  if (!stack) return err(openssl_failure("Failed to create CA stack: "));
  for (const auto& member : parsed.chain) {
    // The stack's deleter drops one reference per member, so each push needs a reference of its
    // own. When the push fails the stack does not hold it, and it is dropped by hand.
    X509_up_ref(member.get());
    if (sk_X509_push(stack.get(), member.get()) <= 0) {
      X509_free(member.get());
      return err(openssl_failure("Failed to add CA to stack: "));
    }
  }
  return stack;
}

Result<Pkcs12Ptr> recreate_archive(const ParsedPfx& parsed, const SecretText& passphrase) {
  CertificateStackPtr stack;
  if (!parsed.chain.empty()) {
    auto made = chain_stack(parsed);
    if (!made) return err(std::move(made).error());
    stack = std::move(*made);
  }
  // NID 0 for both bags leaves the choice to the library: PBES2, PBKDF2 and AES-256-CBC.
  Pkcs12Ptr created(PKCS12_create(passphrase.value().c_str(), "", parsed.private_key.get(),
                                  parsed.certificate.get(), stack.get(), 0, 0, kIterations,
                                  kIterations, 0));
  if (!created) return err(openssl_failure("Failed to re-export PFX: "));
  // A null salt with length 0 has the library draw a random one, and the null digest selects its
  // default. The MAC uses the same passphrase as the bags, so one passphrase opens the result.
  if (PKCS12_set_mac(created.get(), passphrase.value().c_str(), openssl_length(passphrase.size()),
                     nullptr, 0, kIterations, nullptr) != 1)
    return err(openssl_failure("Failed to re-export PFX: "));
  return created;
}

Result<SecretBytes> encode_archive(PKCS12* archive) {
  // The first call, without a buffer, only measures; the second writes and advances the cursor,
  // which is why that is a copy of the buffer's start.
  const int length = i2d_PKCS12(archive, nullptr);
  if (length <= 0) return err(openssl_failure("Failed to serialize PFX: "));
  SecretBytes encoded(std::vector<unsigned char>(static_cast<std::size_t>(length)));
  unsigned char* cursor = encoded.data();
  if (i2d_PKCS12(archive, &cursor) <= 0) return err(openssl_failure("Failed to serialize PFX: "));
  return encoded;
}

// A secure-heap memory BIO, so the key PEM does not linger in freed memory.
Result<SecretText> pem_text(const std::string& what, const std::string& export_failure,
                            const auto& write) {
  BioPtr bio(BIO_new(BIO_s_secmem()));
  if (!bio || write(bio.get()) < 1) return err(openssl_failure(export_failure));
  char* data = nullptr;
  // The data pointer leads into the BIO's own buffer, so the text is copied out while the BIO is
  // alive; a length of zero or less gives empty text.
  const long length = BIO_get_mem_data(bio.get(), &data);
  const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
  SecretText text(data, data + size);
  if (!is_valid_utf8(text.view()))
    return err(failure(what + " PEM is not valid UTF-8: invalid UTF-8 sequence"));
  return text;
}

}  // namespace

void OpenSslHandleFree::operator()(EVP_PKEY* key) const {
  EVP_PKEY_free(key);
}
void OpenSslHandleFree::operator()(X509* certificate) const {
  X509_free(certificate);
}

Result<OpenedPfx> open_pfx(std::span<const unsigned char> archive, std::string_view passphrase) {
  legacy_provider_once();
  auto pass = terminated_passphrase(passphrase);
  if (!pass) return err(std::move(pass).error());
  auto decoded = decode_archive(archive);
  if (!decoded) return err(std::move(decoded).error());

  OpenedPfx opened;
  if (!parse_archive(decoded->get(), *pass, opened.parsed))
    return err(classify_parse_failure(decoded->get(), *pass));
  if (auto missing = missing_part(opened.parsed)) return err(std::move(*missing));

  auto recreated = recreate_archive(opened.parsed, *pass);
  if (!recreated) return err(std::move(recreated).error());
  auto encoded = encode_archive(recreated->get());
  if (!encoded) return err(std::move(encoded).error());
  opened.normalized = std::move(*encoded);
  return opened;
}

Result<SecretBytes> normalize_pfx(std::span<const unsigned char> archive,
                                  std::string_view passphrase) {
  auto opened = open_pfx(archive, passphrase);
  if (!opened) return err(std::move(opened).error());
  return std::move(opened->normalized);
}

Result<ParsedPfx> parse_pfx_der(std::span<const unsigned char> archive,
                                std::string_view passphrase) {
  auto normalized = normalize_pfx(archive, passphrase);
  if (!normalized) return err(std::move(normalized).error());
  auto decoded = decode_archive(normalized->value());
  if (!decoded) return err(std::move(decoded).error());

  // No NUL check here: open_pfx has already refused such a passphrase on the way through
  // normalize_pfx.
  const SecretText pass(passphrase.begin(), passphrase.end());
  ParsedPfx parsed;
  // The archive was just built with this passphrase, so a failure is not sorted into wrong
  // password or legacy format.
  if (!parse_archive(decoded->get(), pass, parsed))
    return err(openssl_failure("Failed to parse PFX: "));
  return parsed;
}

Result<PfxMaterial> pfx_material(const ParsedPfx& parsed, std::span<const unsigned char> archive,
                                 std::string_view passphrase) {
  if (auto missing = missing_part(parsed)) return err(std::move(*missing));
  // A null cipher makes the key PEM unencrypted PKCS#8, as SigningKey::from_pem needs, since its
  // decoder gives no passphrase.
  auto key = pem_text("Private key", "Failed to export private key: ", [&](BIO* bio) {
    return PEM_write_bio_PKCS8PrivateKey(bio, parsed.private_key.get(), nullptr, nullptr, 0,
                                         nullptr, nullptr);
  });
  if (!key) return err(std::move(key).error());
  auto certificate = pem_text("Certificate", "Failed to export certificate: ", [&](BIO* bio) {
    return PEM_write_bio_X509(bio, parsed.certificate.get());
  });
  if (!certificate) return err(std::move(certificate).error());
  // The archive is kept as passed in; load_pfx passes the original bytes, not the normalized ones.
  return PfxMaterial{std::move(*key), certificate->value(),
                     SecretBytes(archive.begin(), archive.end()),
                     SecretText(passphrase.begin(), passphrase.end())};
}

Result<PfxMaterial> load_pfx(std::span<const unsigned char> archive, std::string_view passphrase) {
  legacy_provider_once();
  auto parsed = parse_pfx_der(archive, passphrase);
  if (!parsed) return err(std::move(parsed).error());
  return pfx_material(*parsed, archive, passphrase);
}

}  // namespace fiscal
