#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/http_types.h"
#include "app/helpers/result.h"

// The texts of a returns check the events screen ran, from the backend's reply. Pure.

// How a returns check ended, for the top-bar activity: its title and message, and whether the
// backend ran the check (the screen then reloads its lists).
struct ReturnCheckOutcome {
  QString title;
  QString message;
  bool ran = false;
};
ReturnCheckOutcome returnCheckOutcome(const Result<HttpResponse>& response);

// "returnedItems" when above 0; else the "itemsCount" of every endpoint of every branch; else 0.
qint64 returnedItemsFromReturnPayload(const nlohmann::ordered_json& reply);

// The application summary, then "<n> filial(is), <n> busca(s), <n> com resposta, <n> falha(s).";
// the counts alone when there is no summary.
QString formatReturnCheckActivity(const nlohmann::ordered_json& reply);
