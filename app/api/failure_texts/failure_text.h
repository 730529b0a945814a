#pragma once

#include <QString>

#include "app/helpers/result.h"

// A failure as a flow shows it whole, and the convention of the products and pricing screens:
// the operation's own words, then that whole text.

// The message after its kind's word where the kind has one ("Exception: ", "Bad state: ",
// "FormatException: ", "Invalid argument(s): ", "TimeoutException "), else the message alone.
QString failureText(const Failure& failure);

// `lead` followed by `failureText` of the failure: "Nao foi possivel carregar o Pricing: " and
// "Exception: " with a refusal's body, say.
QString failureTextAfter(const QString& lead, const Failure& failure);
