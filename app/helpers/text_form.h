#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// How the app turns a JSON value into text wherever a reply is read "as text": strings as they
// are, integers in decimal, reals in their shortest round-trip digits ("12.0", "12.5", "1e-7",
// "1e+21"), true/false/null as words, lists and objects with their elements' text forms.
QString textForm(const nlohmann::ordered_json& value);

// A real number as textForm writes it: fixed notation with at least one decimal for
// 1e-6 <= |x| < 1e21, exponent form otherwise.
QString realText(double value);
